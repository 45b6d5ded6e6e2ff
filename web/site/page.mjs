// The page: the dialog's input box, Sort button and sorted list, with files, options and a
// user's own table around them. Everything runs here; nothing is sent anywhere.
import { Collator } from './tartivo.mjs';

const $ = (id) => document.getElementById(id);
const input = $('input');
const sortButton = $('sort');
const sorted = $('sorted');
const rows = sorted.querySelector('.rows');
const count = $('count');
const status = $('status');
const unique = $('unique');
const numeric = $('numeric');
const saveButton = $('save');
const copyButton = $('copy');
const shippedTableButton = $('shipped-table');

const numberFormat = new Intl.NumberFormat('ur');
let collator = null;
let words = [];

function say(message, isError = false) {
    status.textContent = message;
    status.classList.toggle('error', isError);
}

// ---- The sorted list: only the rows in view exist, so 100,000 words paint at once.

let rowHeight = 0;
let paintPending = false;

function paintRows() {
    paintPending = false;
    rowHeight ||= parseFloat(getComputedStyle(sorted).getPropertyValue('--row')) *
        parseFloat(getComputedStyle(document.documentElement).fontSize) || 32;
    rows.style.height = `${words.length * rowHeight}px`;
    const first = Math.max(0, Math.floor(sorted.scrollTop / rowHeight) - 5);
    const last = Math.min(words.length, Math.ceil((sorted.scrollTop + sorted.clientHeight) / rowHeight) + 5);
    const fragment = document.createDocumentFragment();
    for (let i = first; i < last; i++) {
        const row = document.createElement('div');
        row.className = 'row';
        row.setAttribute('role', 'listitem');
        row.setAttribute('aria-posinset', i + 1);
        row.setAttribute('aria-setsize', words.length);
        row.style.top = `${i * rowHeight}px`;
        row.textContent = words[i];
        fragment.append(row);
    }
    rows.replaceChildren(fragment);
}

function schedulePaint() {
    if (!paintPending) {
        paintPending = true;
        requestAnimationFrame(paintRows);
    }
}

function showWords(list) {
    words = list;
    sorted.scrollTop = 0;
    paintRows();
    count.textContent = list.length === 0 ? '' : `${numberFormat.format(list.length)} الفاظ`;
    saveButton.disabled = copyButton.disabled = list.length === 0;
}

sorted.addEventListener('scroll', schedulePaint, { passive: true });
new ResizeObserver(schedulePaint).observe(sorted);

// ---- Sorting: the input box's lines, as the dialog cuts them (a last empty line is none).

function inputWords() {
    const text = input.value;
    if (text === '') return [];
    const lines = text.split('\n');
    if (text.endsWith('\n')) lines.pop();
    return lines;
}

function withoutRepeats(list) {
    return list.filter((word, i) => i === 0 || word !== list[i - 1]);
}

function sortInput() {
    if (!collator) return;
    const list = collator.sort(inputWords());
    showWords(unique.checked ? withoutRepeats(list) : list);
    say('');
}

sortButton.addEventListener('click', sortInput);
unique.addEventListener('change', () => words.length > 0 && sortInput());
document.addEventListener('keydown', (event) => {
    if (event.key === 'Enter' && (event.ctrlKey || event.metaKey)) {
        event.preventDefault();
        sortInput();
    }
});

// ---- Files in: UTF-8, or UTF-16 with its byte-order mark.

function decodeText(bytes) {
    const view = new Uint8Array(bytes);
    const form = view[0] === 0xff && view[1] === 0xfe ? 'utf-16le'
        : view[0] === 0xfe && view[1] === 0xff ? 'utf-16be' : 'utf-8';
    return new TextDecoder(form, { fatal: true }).decode(view);
}

async function openFile(file) {
    if (!file) return;
    try {
        input.value = decodeText(await file.arrayBuffer()).replace(/\r\n/g, '\n');
    } catch {
        say(`«${file.name}» پڑھی نہیں جا سکی: فائل UTF-8 یا UTF-16 میں ہونی چاہیے۔`, true);
        return;
    }
    sortInput();
    say(`«${file.name}» کھولی گئی۔`);
}

$('open').addEventListener('click', () => $('open-file').click());
$('open-file').addEventListener('change', (event) => {
    openFile(event.target.files[0]);
    event.target.value = '';
});
for (const target of [input, sorted]) {
    target.addEventListener('dragover', (event) => {
        event.preventDefault();
        input.classList.add('dropping');
    });
    target.addEventListener('dragleave', () => input.classList.remove('dropping'));
    target.addEventListener('drop', (event) => {
        event.preventDefault();
        input.classList.remove('dropping');
        openFile(event.dataTransfer.files[0]);
    });
}

// ---- Results out.

const resultText = () => words.map((word) => `${word}\n`).join('');

saveButton.addEventListener('click', () => {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([resultText()], { type: 'text/plain;charset=utf-8' }));
    link.download = 'sorted-words.txt';
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
});

copyButton.addEventListener('click', async () => {
    try {
        await navigator.clipboard.writeText(resultText());
        say('چھانٹی کیے گئے الفاظ نقل ہو گئے۔');
    } catch {
        say('نقل نہیں ہو سکے: براؤزر نے اجازت نہیں دی۔', true);
    }
});

// ---- The collator: the shipped table or the user's own, digit runs by value or not.

let table = { bytes: undefined, name: '' };

async function useCollator(nextTable) {
    const options = { numeric: numeric.checked };
    if (nextTable.bytes !== undefined) options.table = nextTable.bytes;
    try {
        collator = await Collator.create(options);
    } catch (error) {
        const reason = error.message.replace(/^Tartivo: /, '');
        say(nextTable.bytes === undefined ? `چھانٹی کا انجن شروع نہیں ہو سکا: ${reason}`
            : `جدول «${nextTable.name}» درست نہیں: ${reason}`, true);
        return;
    }
    table = nextTable;
    sortButton.disabled = false;
    shippedTableButton.hidden = table.bytes === undefined;
    if (words.length > 0) sortInput();
    say(table.bytes === undefined ? '' : `جدول «${table.name}» استعمال ہو رہا ہے۔`);
}

$('own-table').addEventListener('click', () => $('table-file').click());
$('table-file').addEventListener('change', async (event) => {
    const file = event.target.files[0];
    event.target.value = '';
    if (file) await useCollator({ bytes: new Uint8Array(await file.arrayBuffer()), name: file.name });
});
shippedTableButton.addEventListener('click', () => useCollator({ bytes: undefined, name: '' }));
numeric.addEventListener('change', () => useCollator(table));

await useCollator(table);
document.documentElement.dataset.ready = 'true';

if ('serviceWorker' in navigator && location.protocol !== 'file:')
    navigator.serviceWorker.register('service-worker.js').catch(() => {});
