// A 30 MB word file in the page: read and sorted in the worker while the page stays free
// (no task on the main thread over 100 ms), the saved result byte for byte tartivo-sort's;
// and Cancel, which stops the work and leaves the list as it was.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';

import { launchChromium } from './support/browser.mjs';
import { afterResult, chooseFile, openPage, savedFile, shownRows, sortText } from './support/page.mjs';
import { readWords, scratchFolder, site, sortedByCli, tartivoSort, writeLargeWordFile } from './support/project.mjs';
import { serve } from './support/server.mjs';

let chromium;
let server;
const bigFile = join(scratchFolder(), 'corpus-words.txt');
before(async () => {
    writeLargeWordFile(bigFile, 30);
    server = await serve(site);
    chromium = await launchChromium();
});
after(async () => {
    await chromium?.close();
    await server?.close();
});

// Long tasks of the main thread from now on, in ms.
const watchLongTasks = (page) => page.evaluate(() => {
    window.longTasks = [];
    new PerformanceObserver((list) => {
        for (const entry of list.getEntries()) window.longTasks.push(Math.round(entry.duration));
    }).observe({ type: 'longtask' });
});

describe('a large file', () => {
    it('is sorted without blocking the page for 100 ms, and saved as tartivo-sort writes it', async () => {
        const page = await openPage(chromium.browser, server.url);
        await watchLongTasks(page);
        await afterResult(page, () => chooseFile(page, '#open', bigFile));
        const expected = execFileSync(tartivoSort, [bigFile], { maxBuffer: 1 << 30 });
        const shown = await shownRows(page);
        assert.deepEqual(shown, expected.subarray(0, 4096).toString('utf8').split('\n').slice(0, shown.length));
        assert.match(await page.$eval('#source-info', (info) => info.textContent), /corpus-words\.txt/);
        assert.ok((await page.$eval('#input', (input) => input.value.split('\n').length)) <= 101, 'only the first lines in the input box');
        const saved = await savedFile(page);
        assert.ok(saved.bytes.equals(expected), 'the saved file is byte for byte tartivo-sort\'s output');
        const longTasks = await page.evaluate(() => window.longTasks);
        console.log(`# long tasks on the main thread: ${JSON.stringify(longTasks)} ms`);
        assert.ok(longTasks.every((duration) => duration <= 100), `${longTasks}`);
        await page.close();
    });

    it('stops on Cancel, keeps the list before it, and sorts again afterwards', async () => {
        const page = await openPage(chromium.browser, server.url);
        const words = readWords('data/sample-words.txt');
        await sortText(page, words.join('\n'));
        await chooseFile(page, '#open', bigFile);
        await page.waitForSelector('#busy:not([hidden])');
        assert.ok(await page.$eval('#progress', (progress) => progress.labels.length + (progress.getAttribute('aria-labelledby') ? 1 : 0)) > 0);
        await page.click('#cancel');
        assert.equal(await page.$eval('html', (html) => html.dataset.state), 'cancelled');
        assert.ok(await page.$eval('#busy', (busy) => busy.hidden));
        const shown = await shownRows(page);
        assert.deepEqual(shown, sortedByCli(words).slice(0, shown.length), 'the list before stays');
        await sortText(page, words.slice(0, 5).join('\n'));
        assert.deepEqual(await shownRows(page), sortedByCli(words.slice(0, 5)));
        await page.close();
    });
});
