// The page's words for what went wrong, in Urdu, by the kind of failure; the technical
// detail stays available beside them.
const urduNumber = new Intl.NumberFormat('ur');

const byKind = {
    encoding: ({ name }) => `«${name}» پڑھی نہیں جا سکی: فائل UTF-8 یا UTF-16 میں ہونی چاہیے۔`,
    table: ({ name }) => `«${name}» ترتیب کا درست جدول نہیں، اس لیے پہلے والا جدول ہی استعمال ہو رہا ہے۔`,
    memory: () => 'یہ متن اس براؤزر کی میموری سے بڑا ہے۔ چھوٹی فائل آزمائیں۔',
    'unclosed-quote': ({ detail }) =>
        `CSV کی سطر ${urduNumber.format(Number(detail.match(/line (\d+)/)?.[1]))} پر کھلا ہوا اقتباس (") کہیں بند نہیں ہوتا۔`,
    engine: () => 'چھانٹی کا انجن شروع نہیں ہو سکا۔ صفحہ دوبارہ کھولیں۔',
    clipboard: () => 'نقل نہیں ہو سکے: براؤزر نے اجازت نہیں دی۔',
    other: () => 'کچھ غلط ہو گیا۔',
};

// The Urdu message for a failure of `kind`; `name` is the file it concerns, if any.
export function failureMessage(kind, { name = '', detail = '' } = {}) {
    return (byKind[kind] ?? byKind.other)({ name, detail });
}

export const texts = {
    words: (n) => `${urduNumber.format(n)} الفاظ`,
    distinct: (n, total) => `${urduNumber.format(n)} مختلف الفاظ، کل ${urduNumber.format(total)}`,
    rows: (n) => `${urduNumber.format(n)} قطاریں`,
    found: (shown, all) => `${urduNumber.format(all)} میں سے ${urduNumber.format(shown)} ملے`,
    column: (k) => `کالم ${urduNumber.format(k + 1)}`,
    opened: (name, lines, shown) => lines > shown
        ? `«${name}»: ${urduNumber.format(lines)} سطریں؛ یہاں پہلی ${urduNumber.format(shown)} دکھائی گئی ہیں، چھانٹی پوری فائل کی ہوگی۔`
        : `«${name}»: ${urduNumber.format(lines)} سطریں`,
    pasted: (lines) => `چسپاں کیا گیا متن: ${urduNumber.format(lines)} سطریں؛ یہاں صرف شروع دکھایا گیا ہے۔`,
    reading: 'فائل پڑھی جا رہی ہے…',
    sorting: 'چھانٹی ہو رہی ہے…',
    writing: 'نتیجہ تیار ہو رہا ہے…',
    cancelled: 'چھانٹی منسوخ کر دی گئی۔',
    copied: 'چھانٹی کیے گئے الفاظ نقل ہو گئے۔',
    ownTable: (name) => `جدول «${name}» استعمال ہو رہا ہے۔`,
    number: (n) => urduNumber.format(n),
};
