// The page in Debian's Chromium: typing, pasting, files in and out, the options, a user's
// table, a long list, and working offline; every order checked against tartivo-sort.
import assert from 'node:assert/strict';
import { existsSync, mkdirSync, readdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';

import { launchChromium } from './support/browser.mjs';
import { linesOf, readWords, root, scratchFolder, site, sortedByCli, swappedTable, wordLists } from './support/project.mjs';
import { serve } from './support/server.mjs';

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

async function openPage(url = server.url) {
    const page = await chromium.browser.newPage();
    await page.setViewport({ width: 1000, height: 760 });
    await page.goto(url);
    await page.waitForSelector('html[data-ready]');
    return page;
}

// The rows the list shows, top to bottom.
const shownWords = (page) => page.$$eval('#sorted .row', (rows) => rows.map((row) => row.textContent));
const statusOf = (page) => page.$eval('#status', (status) => ({ text: status.textContent, error: status.classList.contains('error') }));

async function setInput(page, text) {
    await page.$eval('#input', (input, value) => { input.value = value; }, text);
}

async function chooseFile(page, button, path) {
    const [chooser] = await Promise.all([page.waitForFileChooser(), page.click(button)]);
    await chooser.accept([path]);
}

// The list as the Save button writes it.
async function savedWords(page) {
    const folder = scratchFolder();
    const session = await page.createCDPSession();
    await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: folder });
    await page.click('#save');
    const file = join(folder, 'sorted-words.txt');
    for (let tries = 0; !existsSync(file) && tries < 200; tries++) await new Promise((r) => setTimeout(r, 25));
    return linesOf(readFileSync(file, 'utf8'));
}

describe('the page', () => {
    it('is Urdu, right to left, with the dialog\'s texts and a name on every control', async () => {
        const page = await openPage();
        assert.deepEqual(await page.$eval('html', (html) => [html.lang, html.dir]), ['ur', 'rtl']);
        assert.equal(await page.title(), 'KORVAN-اردو چھانٹی ایپلی کیشن');
        assert.equal(await page.$eval('#sort', (button) => button.textContent), 'چھانٹیں   >>');
        const names = new Map();
        const walk = (node) => {
            if (node.role && node.name) names.set(node.name, node.role);
            node.children?.forEach(walk);
        };
        walk(await page.accessibility.snapshot());
        const expected = [
            ['چھانٹی کے لیے الفاظ داخل کریں', 'textbox'], ['چھانٹیں', 'button'],
            ['چھانٹی کیے گئے الفاظ', 'list'], ['فائل کھولیں…', 'button'], ['فائل میں محفوظ کریں', 'button'],
            ['نقل کریں', 'button'], ['ہر لفظ ایک بار', 'checkbox'], ['ہندسے ان کی قدر سے', 'checkbox'], ['اپنا جدول استعمال کریں…', 'button'],
        ];
        for (const [name, role] of expected) assert.equal(names.get(name), role, name);
        await page.close();
    });

    it('sorts typed words on Sort, and pasted words on Ctrl+Enter', async () => {
        const page = await openPage();
        const typed = sampleWords.slice(0, 8);
        await page.type('#input', typed.join('\n'));
        await page.click('#sort');
        assert.deepEqual(await shownWords(page), sortedByCli(typed));

        const pasted = sampleWords.slice(8, 20);
        await chromium.browser.defaultBrowserContext().overridePermissions(new URL(server.url).origin, ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
        await page.evaluate((text) => navigator.clipboard.writeText(text), pasted.join('\n'));
        await page.$eval('#input', (input) => { input.value = ''; });
        await page.focus('#input');
        await page.keyboard.down('Control');
        await page.keyboard.press('KeyV', { commands: ['paste'] });
        await page.keyboard.press('Enter');
        await page.keyboard.up('Control');
        assert.equal(await page.$eval('#input', (input) => input.value), pasted.join('\n'));
        assert.deepEqual(await shownWords(page), sortedByCli(pasted));

        // Copy puts the list on the clipboard, a word a line.
        await page.click('#copy');
        await page.waitForFunction(() => document.getElementById('status').textContent !== '');
        assert.deepEqual(linesOf(await page.evaluate(() => navigator.clipboard.readText())), sortedByCli(pasted));
        await page.close();
    });

    for (const list of wordLists) {
        it(`orders ${list} as tartivo-sort does, in the list and in the saved file`, async () => {
            const page = await openPage();
            const words = readWords(list);
            await setInput(page, words.join('\n'));
            await page.click('#sort');
            const expected = sortedByCli(words);
            assert.deepEqual(await savedWords(page), expected);
            const shown = await shownWords(page);
            assert.ok(shown.length > 5);
            assert.deepEqual(shown, expected.slice(0, shown.length));
            assert.equal(await page.$eval('#count', (count) => count.textContent),
                await page.evaluate((n) => `${new Intl.NumberFormat('ur').format(n)} الفاظ`, words.length));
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
            const page = await openPage();
            const file = join(scratchFolder(), 'words.txt');
            writeFileSync(file, encode(sampleWords.map((word) => `${word}\r\n`).join('')));
            await chooseFile(page, '#open', file);
            await page.waitForFunction(() => document.querySelectorAll('#sorted .row').length > 0);
            assert.equal(await page.$eval('#input', (input) => input.value), sampleWords.map((w) => `${w}\n`).join(''));
            assert.deepEqual(await savedWords(page), sortedByCli(sampleWords));
            await page.close();
        });
    }

    it('takes a dropped file, and refuses one that is not text', async () => {
        const page = await openPage();
        const drop = (bytes) => page.evaluate((values) => {
            const transfer = new DataTransfer();
            transfer.items.add(new File([new Uint8Array(values)], 'dropped.txt'));
            document.getElementById('input').dispatchEvent(new DragEvent('drop', { dataTransfer: transfer, bubbles: true, cancelable: true }));
        }, [...bytes]);
        await drop(Buffer.from(sampleWords.join('\n')));
        await page.waitForFunction(() => document.querySelectorAll('#sorted .row').length > 0);
        assert.deepEqual(await savedWords(page), sortedByCli(sampleWords));

        await drop(Buffer.from([0x41, 0xff, 0xfe, 0x0a, 0xc3]));
        await page.waitForFunction(() => document.getElementById('status').classList.contains('error'));
        assert.match((await statusOf(page)).text, /dropped\.txt/);
        assert.deepEqual(await savedWords(page), sortedByCli(sampleWords), 'the list stays');
        await page.close();
    });

    it('shows each word once with the unique option', async () => {
        const page = await openPage();
        const words = [...sampleWords, ...sampleWords.slice(0, 10), sampleWords[3]];
        await setInput(page, words.join('\n'));
        await page.click('#sort');
        assert.equal((await savedWords(page)).length, words.length);
        await page.click('#unique');
        assert.deepEqual(await savedWords(page), sortedByCli(words, ['-u']));
        await page.close();
    });

    it('orders digit runs by value with the numeric option, with the table in use', async () => {
        const page = await openPage();
        const words = ['ب9ت', 'ب100ب', 'ب10ا', 'ب2پ'];
        await setInput(page, words.join('\n'));
        await page.click('#sort');
        assert.deepEqual(await shownWords(page), sortedByCli(words));
        await page.click('#numeric');
        await page.waitForFunction(() => document.querySelector('#sorted .row')?.textContent === 'ب2پ');
        assert.deepEqual(await shownWords(page), ['ب2پ', 'ب9ت', 'ب10ا', 'ب100ب']);
        await page.close();
    });

    it('sorts with the user\'s own table, refuses a bad one and keeps the table before it', async () => {
        const page = await openPage();
        await setInput(page, allWords.join('\n'));
        await page.click('#sort');
        const ownTable = swappedTable();
        await chooseFile(page, '#own-table', ownTable);
        await page.waitForSelector('#shipped-table:not([hidden])');
        const expected = sortedByCli(allWords, ['--table', ownTable]);
        assert.deepEqual(await savedWords(page), expected);

        const badTable = join(scratchFolder(), 'NotATable.txt');
        writeFileSync(badTable, 'این جدول نیست\n');
        await chooseFile(page, '#own-table', badTable);
        await page.waitForFunction(() => document.getElementById('status').classList.contains('error'));
        assert.match((await statusOf(page)).text, /NotATable\.txt.*not a valid collation table/);
        await page.click('#sort');
        assert.deepEqual(await savedWords(page), expected);

        await page.click('#shipped-table');
        await page.waitForSelector('#shipped-table[hidden]');
        assert.deepEqual(await savedWords(page), sortedByCli(allWords));
        await page.close();
    });

    it('sorts 100,000 words, painting only the rows in view', async () => {
        const page = await openPage();
        const words = Array.from({ length: 100_000 }, (_, i) => allWords[(i * 7919) % allWords.length] + allWords[i % 97]);
        await setInput(page, words.join('\n'));
        const elapsed = await page.evaluate(() => new Promise((resolve) => {
            const start = performance.now();
            document.getElementById('sort').click();
            requestAnimationFrame(() => setTimeout(() => resolve(performance.now() - start)));
        }));
        console.log(`# 100,000 words from Sort to painted list: ${Math.round(elapsed)} ms`);
        const expected = sortedByCli(words);
        const shown = await shownWords(page);
        assert.ok(shown.length > 5 && shown.length < 100, `${shown.length} rows in the page`);
        assert.deepEqual(shown, expected.slice(0, shown.length));
        await page.$eval('#sorted', (list) => { list.scrollTop = list.scrollHeight; });
        await page.waitForFunction((last) => [...document.querySelectorAll('#sorted .row')].some((row) => row.textContent === last), {}, expected.at(-1));
        assert.equal((await shownWords(page)).at(-1), expected.at(-1));
        await page.close();
    });

    it('works offline once loaded, and leaves a screenshot for the README', async () => {
        const ownServer = await serve(site);
        const page = await openPage(ownServer.url);
        await page.evaluate(async () => {
            await navigator.serviceWorker.ready;
            const cache = await caches.open('tartivo');
            while ((await cache.keys()).length < 11) await new Promise((r) => setTimeout(r, 50));
        });
        await ownServer.close();
        await page.reload();
        await page.waitForSelector('html[data-ready]');
        await setInput(page, sampleWords.join('\n'));
        await page.keyboard.down('Control');
        await page.focus('#input');
        await page.keyboard.press('Enter');
        await page.keyboard.up('Control');
        const shown = await shownWords(page);
        assert.deepEqual(shown, sortedByCli(sampleWords).slice(0, shown.length));
        await page.evaluate(() => document.fonts.ready);
        mkdirSync(join(root, 'build-web'), { recursive: true });
        await page.screenshot({ path: join(root, 'build-web/web-screenshot.png') });
        await page.close();
    });
});
