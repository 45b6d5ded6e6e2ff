// The page in Debian's Chromium: typing, pasting, files in and out, the options, tables by
// a column, word counts, search, a user's table, a long list and working offline; every
// order checked against tartivo-sort.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';

import { launchChromium } from './support/browser.mjs';
import { afterResult, choose, chooseFile, openPage, savedFile, savedLines, setInput, shownRows, sortText, statusDetailOf, statusOf } from './support/page.mjs';
import { linesOf, readWords, scratchFolder, site, sortedByCli, swappedTable, tartivoSort, wordLists } from './support/project.mjs';
import { serve } from './support/server.mjs';

const { Collator } = await import(join(site, 'tartivo.mjs'));

const sampleWords = readWords('data/sample-words.txt');
const allWords = wordLists.flatMap(readWords);

let chromium;
let server;
before(async () => {
    server = await serve(site);
    chromium = await launchChromium();
});
after(async () => {
    await chromium?.close();
    await server?.close();
});

const open = () => openPage(chromium.browser, server.url);
const urduCount = (page, n) => page.evaluate((k) => `${new Intl.NumberFormat('ur').format(k)} الفاظ`, n);

// tartivo-sort on a file's bytes as they are, with its options.
function cliBytes(bytes, options) {
    const file = join(scratchFolder(), 'input');
    writeFileSync(file, bytes);
    return execFileSync(tartivoSort, [...options, file], { maxBuffer: 1 << 28 });
}

describe('the page', () => {
    it('is Urdu, right to left, with the dialog\'s captions and a name on every control', async () => {
        const page = await open();
        assert.deepEqual(await page.$eval('html', (html) => [html.lang, html.dir]), ['ur', 'rtl']);
        assert.equal(await page.title(), 'KORVAN-اردو چھانٹی ایپلی کیشن');
        const names = new Map();
        const walk = (node) => {
            if (node.role && node.name) names.set(node.name, node.role);
            node.children?.forEach(walk);
        };
        walk(await page.accessibility.snapshot());
        const expected = [
            ['چھانٹی کے لیے الفاظ داخل کریں', 'textbox'], ['چھانٹیں', 'button'],
            ['چھانٹی کیے گئے الفاظ', 'list'], ['فائل کھولیں…', 'button'], ['فائل میں محفوظ کریں', 'button'],
            ['نقل کریں', 'button'], ['ہر لفظ ایک بار', 'checkbox'], ['ہندسے ان کی قدر سے', 'checkbox'],
            ['رموزِ اوقاف نظر انداز', 'checkbox'], ['ہر لفظ کی گنتی', 'checkbox'], ['اپنا جدول استعمال کریں…', 'button'],
            ['چھانٹی کیے گئے الفاظ میں تلاش', 'searchbox'],
        ];
        for (const [name, role] of expected) assert.equal(names.get(name), role, name);
        for (const id of ['input', 'sort', 'sorted', 'count', 'open-file', 'save', 'cancel', 'progress', 'column', 'counts', 'strength', 'search'])
            assert.ok(await page.$(`#${id}`), `#${id}`);
        await page.close();
    });

    it('sorts typed words on Sort, and pasted words on Ctrl+Enter, and copies the list', async () => {
        const page = await open();
        const typed = sampleWords.slice(0, 8);
        await page.type('#input', typed.join('\n'));
        await afterResult(page, () => page.click('#sort'));
        assert.deepEqual(await shownRows(page), sortedByCli(typed));

        const pasted = sampleWords.slice(8, 20);
        await chromium.browser.defaultBrowserContext().overridePermissions(new URL(server.url).origin, ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
        await page.evaluate((text) => navigator.clipboard.writeText(text), pasted.join('\n'));
        await setInput(page, '');
        await page.focus('#input');
        await afterResult(page, async () => {
            await page.keyboard.down('Control');
            await page.keyboard.press('KeyV', { commands: ['paste'] });
            await page.keyboard.press('Enter');
            await page.keyboard.up('Control');
        });
        assert.equal(await page.$eval('#input', (input) => input.value), pasted.join('\n'));
        assert.deepEqual(await shownRows(page), sortedByCli(pasted));

        await page.click('#copy');
        await page.waitForFunction(() => document.getElementById('status').textContent !== '');
        assert.deepEqual(linesOf(await page.evaluate(() => navigator.clipboard.readText())), sortedByCli(pasted));
        await page.close();
    });

    for (const list of wordLists) {
        it(`orders ${list} as tartivo-sort does, in the list and in the saved file`, async () => {
            const page = await open();
            const words = readWords(list);
            await sortText(page, words.join('\n'));
            const expected = sortedByCli(words);
            const saved = await savedFile(page);
            assert.equal(saved.name, 'sorted-words.txt');
            assert.deepEqual(linesOf(saved.bytes.toString('utf8')), expected);
            const shown = await shownRows(page);
            assert.ok(shown.length > 5);
            assert.deepEqual(shown, expected.slice(0, shown.length));
            assert.equal(await page.$eval('#count', (count) => count.textContent), await urduCount(page, words.length));
            await page.close();
        });
    }

    const encodings = [
        ['UTF-8', (text) => Buffer.from(text, 'utf8')],
        ['UTF-8 with a byte-order mark', (text) => Buffer.from(`\uFEFF${text}`, 'utf8')],
        ['UTF-16LE with a byte-order mark', (text) => Buffer.from(`\uFEFF${text}`, 'utf16le')],
        ['UTF-16BE with a byte-order mark', (text) => Buffer.from(`\uFEFF${text}`, 'utf16le').swap16()],
    ];
    for (const [encoding, encode] of encodings) {
        it(`opens a file in ${encoding}, with CR LF line ends`, async () => {
            const page = await open();
            const file = join(scratchFolder(), 'words.txt');
            writeFileSync(file, encode(sampleWords.map((word) => `${word}\r\n`).join('')));
            await afterResult(page, () => chooseFile(page, '#open', file));
            assert.equal(await page.$eval('#input', (input) => input.value), sampleWords.map((w) => `${w}\n`).join(''));
            assert.match(await page.$eval('#source-info', (info) => info.textContent), /words\.txt/);
            assert.deepEqual(await savedLines(page), sortedByCli(sampleWords));
            await page.close();
        });
    }

    it('takes a dropped file, and refuses one that is not text in Urdu, keeping the list', async () => {
        const page = await open();
        const drop = (bytes) => page.evaluate((values) => {
            const transfer = new DataTransfer();
            transfer.items.add(new File([new Uint8Array(values)], 'dropped.txt'));
            document.getElementById('input').dispatchEvent(new DragEvent('drop', { dataTransfer: transfer, bubbles: true, cancelable: true }));
        }, [...bytes]);
        await afterResult(page, () => drop(Buffer.from(sampleWords.join('\n'))));
        assert.deepEqual(await savedLines(page), sortedByCli(sampleWords));

        await afterResult(page, () => drop(Buffer.from([0x41, 0xff, 0xfe, 0x0a, 0xc3])));
        const status = await statusOf(page);
        assert.ok(status.error);
        assert.match(status.text, /«dropped\.txt» پڑھی نہیں جا سکی/);
        assert.doesNotMatch(status.text.replace('dropped.txt', ''), /[a-z]{2}/, 'no English in the message');
        assert.match(await statusDetailOf(page), /utf-8/, 'the technical detail on demand');
        assert.deepEqual(await savedLines(page), sortedByCli(sampleWords), 'the list stays');
        await page.close();
    });

    it('follows each option as tartivo-sort does: each word once, digits by value, strength, punctuation', async () => {
        const page = await open();
        const words = [...sampleWords, ...sampleWords.slice(0, 10), sampleWords[3], 'ب9ت', 'ب100ب', 'ب10ا', 'ب2پ',
            'کتاب', 'کِتاب', 'کتابْ', 'ب-ت', 'بت', '«کتاب»', 'ا.ب', 'اب'];
        await sortText(page, words.join('\n'));
        assert.deepEqual(await savedLines(page), sortedByCli(words));
        await afterResult(page, () => page.click('#unique'));
        assert.deepEqual(await savedLines(page), sortedByCli(words, ['-u']));
        await afterResult(page, () => page.click('#unique'));
        await afterResult(page, () => page.click('#numeric'));
        const numeric = (await savedLines(page)).filter((word) => /^ب\d/.test(word));
        assert.deepEqual(numeric, ['ب2پ', 'ب9ت', 'ب10ا', 'ب100ب']);
        await afterResult(page, () => page.click('#numeric'));
        // Below the whole order, words alike at the strength keep their input order, as the
        // module's stable sort leaves them.
        for (const strength of ['primary', 'secondary']) {
            await choose(page, '#strength', strength);
            const alike = await Collator.create({ strength });
            assert.deepEqual(await savedLines(page), alike.sort(words), `strength ${strength}`);
            assert.deepEqual([...await savedLines(page)].sort(alike.compare), alike.sort(words));
        }
        await choose(page, '#strength', 'identical');
        await afterResult(page, () => page.click('#ignore-punctuation'));
        // Punctuation left out of the first levels and compared after them (shifted).
        const shifted = await Collator.create({ strength: 'identical', ignorePunctuation: true });
        assert.deepEqual(await savedLines(page), shifted.sort(words));
        await page.close();
    });

    it('sorts with the user\'s own table, refuses a bad one in Urdu and keeps the table before it', async () => {
        const page = await open();
        await sortText(page, allWords.join('\n'));
        const ownTable = swappedTable();
        await afterResult(page, () => chooseFile(page, '#own-table', ownTable));
        await page.waitForSelector('#shipped-table:not([hidden])');
        const expected = sortedByCli(allWords, ['--table', ownTable]);
        assert.deepEqual(await savedLines(page), expected);

        const badTable = join(scratchFolder(), 'NotATable.txt');
        writeFileSync(badTable, 'این جدول نیست\n');
        await afterResult(page, () => chooseFile(page, '#own-table', badTable));
        const status = await statusOf(page);
        assert.ok(status.error);
        assert.match(status.text, /«NotATable\.txt» ترتیب کا درست جدول نہیں/);
        assert.match(await statusDetailOf(page), /not a valid collation table/);
        await afterResult(page, () => page.click('#sort'));
        assert.deepEqual(await savedLines(page), expected);

        await afterResult(page, () => page.click('#shipped-table'));
        assert.deepEqual(await savedLines(page), sortedByCli(allWords));
        await page.close();
    });

    it('sorts 100,000 pasted words, the input box showing their start, the list only the rows in view', async () => {
        const page = await open();
        const words = Array.from({ length: 100_000 }, (_, i) => allWords[(i * 7919) % allWords.length] + allWords[i % 97]);
        await chromium.browser.defaultBrowserContext().overridePermissions(new URL(server.url).origin, ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
        await page.evaluate((text) => navigator.clipboard.writeText(text), words.join('\n'));
        await page.focus('#input');
        await page.keyboard.down('Control');
        await page.keyboard.press('KeyV', { commands: ['paste'] });
        await page.keyboard.up('Control');
        assert.ok((await page.$eval('#input', (input) => input.value.split('\n').length)) <= 101, 'a large paste is not put in the box whole');
        assert.match(await page.$eval('#source-info', (info) => info.textContent), /100,000|100٬000|۱۰۰٬۰۰۰/);
        await afterResult(page, () => page.click('#sort'));
        const expected = sortedByCli(words);
        const shown = await shownRows(page);
        assert.ok(shown.length > 5 && shown.length < 100, `${shown.length} rows in the page`);
        assert.deepEqual(shown, expected.slice(0, shown.length));
        await page.$eval('#sorted', (list) => { list.scrollTop = list.scrollHeight; });
        await page.waitForFunction((last) => [...document.querySelectorAll('#sorted .row')].some((row) => row.textContent === last), {}, expected.at(-1));
        assert.equal((await shownRows(page)).at(-1), expected.at(-1));
        await page.close();
    });
});

describe('tables', () => {
    // Words of the project's lists in columns, with repeats in the column sorted by, so that
    // rows equal there go by the whole row; a number column.
    const rows = allWords.slice(0, 300).map((word, i) => [allWords[(i * 37) % 300], i % 7 === 0 ? allWords[0] : word, String(i)]);

    it('sorts a TSV by the column chosen from its header as tartivo-sort -t TAB -k2,2', async () => {
        const page = await open();
        const body = rows.map((fields) => `${fields.join('\t')}\n`).join('');
        await sortText(page, `سر\tلفظ\tنمبر\n${body}`);
        assert.equal(await page.$eval('#format', (format) => format.value), 'auto');
        assert.deepEqual(await page.$$eval('#column option', (options) => options.map((o) => o.textContent)), ['سر', 'لفظ', 'نمبر']);
        assert.deepEqual(await page.$$eval('#table-head span', (cells) => cells.map((c) => c.textContent)), ['سر', 'لفظ', 'نمبر']);
        await choose(page, '#column', '1');
        const saved = await savedFile(page);
        assert.equal(saved.name, 'sorted-table.tsv');
        assert.equal(saved.bytes.toString('utf8'), `سر\tلفظ\tنمبر\n${cliBytes(Buffer.from(body), ['-t', '\t', '-k2,2']).toString('utf8')}`);
        assert.deepEqual((await page.$$eval('#sorted .row', (cells) => cells.map((row) => row.children.length)))[0], 3, 'a cell per field');
        await page.close();
    });

    it('sorts a CSV with quoted fields by a column as tartivo-sort --csv -k2,2, and names an unclosed quote', async () => {
        const page = await open();
        const quote = (field, i) => (i % 5 === 0 ? `"${field}, ""${i}"""` : i % 11 === 0 ? `"${field}\n${i}"` : field);
        const body = rows.map(([a, b, c], i) => `${a},${quote(b, i)},${c}\n`).join('');
        await page.select('#format', 'csv');
        await page.$eval('#header', (header) => { header.checked = false; });
        await sortText(page, body);
        await choose(page, '#column', '1');
        const saved = await savedFile(page);
        assert.equal(saved.name, 'sorted-table.csv');
        assert.equal(saved.bytes.toString('utf8'), cliBytes(Buffer.from(body), ['--csv', '-k2,2']).toString('utf8'));

        await afterResult(page, async () => {
            await setInput(page, `${body}ا,"ب,پ\nت,ٹ\n`);
            await page.click('#sort');
        });
        const status = await statusOf(page);
        assert.ok(status.error);
        const line = await page.evaluate((n) => new Intl.NumberFormat('ur').format(n), rows.length + rows.filter((_, i) => i % 11 === 0 && i % 5 !== 0).length + 1);
        assert.match(status.text, new RegExp(`CSV کی سطر ${line} پر`));
        await page.close();
    });
});

describe('word counts and search', () => {
    const words = Array.from({ length: 2000 }, (_, i) => allWords[(i * i + 3 * i) % 150]);

    it('counts each word as tartivo-sort | uniq -c, in Urdu order or most frequent first', async () => {
        const page = await open();
        await sortText(page, words.join('\n'));
        await afterResult(page, () => page.click('#counts'));
        const uniq = linesOf(execFileSync('uniq', ['-c'], { input: sortedByCli(words).map((w) => `${w}\n`).join(''), encoding: 'utf8' }))
            .map((line) => line.match(/^ *(\d+) (.*)$/)).map(([, n, word]) => [word, Number(n)]);
        const saved = await savedFile(page);
        assert.equal(saved.name, 'word-counts.tsv');
        assert.deepEqual(linesOf(saved.bytes.toString('utf8')), uniq.map(([word, n]) => `${word}\t${n}`));
        const distinct = await page.evaluate((n) => new Intl.NumberFormat('ur').format(n), uniq.length);
        assert.match(await page.$eval('#count', (count) => count.textContent), new RegExp(`^${distinct} مختلف الفاظ`));

        await choose(page, '#count-order', 'count');
        const byCount = [...uniq].sort((a, b) => b[1] - a[1]);
        assert.deepEqual(await savedLines(page), byCount.map(([word, n]) => `${word}\t${n}`));
        await page.close();
    });

    it('keeps the words that hold the search anywhere, at the chosen strength', async () => {
        const page = await open();
        const list = [...new Set(allWords)];
        await sortText(page, list.join('\n'));
        // A start, a middle and an end of words, marks and look-alikes, and a miss.
        const cases = [['identical', 'کت'], ['primary', 'کِت'], ['primary', 'بھ'], ['secondary', 'ب'],
            ['primary', 'تاب'], ['primary', 'ی'], ['tertiary', 'ہ'], ['identical', 'نہیں-ملے-گا']];
        for (const [strength, query] of cases) {
            await choose(page, '#strength', strength);
            await afterResult(page, async () => {
                await page.$eval('#search', (search, q) => { search.value = q; }, query);
                await page.type('#search', ' ');
            });
            // The oracle: the module's collation search at that strength.
            const collator = await Collator.create({ strength });
            const expected = collator.sort(list).filter((word) => collator.find(word, query) !== null);
            const shown = await shownRows(page);
            assert.deepEqual(shown, expected.slice(0, shown.length), `${query} at ${strength}`);
            assert.equal(shown.length, Math.min(expected.length, shown.length));
            const count = await page.$eval('#count', (element) => element.textContent);
            if (expected.length === list.length) assert.doesNotMatch(count, /ملے/);
            else assert.match(count, new RegExp(`میں سے ${await page.evaluate((n) => new Intl.NumberFormat('ur').format(n), expected.length)} ملے`));
        }
        await page.close();
    });
});

describe('offline', () => {
    it('works offline once loaded', async () => {
        const ownServer = await serve(site);
        const page = await openPage(chromium.browser, ownServer.url);
        const files = await page.evaluate(async () => {
            await navigator.serviceWorker.ready;
            const cache = await caches.open('tartivo');
            while ((await cache.keys()).length < 15) await new Promise((r) => setTimeout(r, 50));
            return (await cache.keys()).length;
        });
        assert.equal(files, 15);
        await ownServer.close();
        await page.reload();
        await page.waitForSelector('html[data-ready]');
        await setInput(page, sampleWords.join('\n'));
        await page.focus('#input');
        await afterResult(page, async () => {
            await page.keyboard.down('Control');
            await page.keyboard.press('Enter');
            await page.keyboard.up('Control');
        });
        const shown = await shownRows(page);
        assert.deepEqual(shown, sortedByCli(sampleWords).slice(0, shown.length));
        await page.close();
    });
});
