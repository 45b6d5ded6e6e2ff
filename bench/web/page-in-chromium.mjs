// Times the page in Debian's Chromium, headless, in one run: a 30 MB word file from
// choosing it to the painted result (tartivo-sort on the same file beside it), Sort press
// to painted list for one million words, and what the page loads, gzipped. Not a test: it
// prints the figures and the budgets (5 s, 1 s, 120 KB).
//
//   scripts/build-web && (cd tests/web && npm ci)     once
//   node bench/web/page-in-chromium.mjs               LINES (default 1000000), SEED as for bench/compare.sh
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';

import { launchChromium } from '../../tests/web/support/browser.mjs';
import { afterResult, chooseFile, openPage } from '../../tests/web/support/page.mjs';
import { pageFiles, root, scratchFolder, site, tartivoSort, writeLargeWordFile } from '../../tests/web/support/project.mjs';
import { serve } from '../../tests/web/support/server.mjs';

const bigFile = join(scratchFolder(), 'corpus-words.txt');
const bytes = writeLargeWordFile(bigFile, 30);
const words = join(scratchFolder(), 'words.txt');
console.log(execFileSync(join(root, 'bench/urdu-input.sh'),
    [words, process.env.LINES ?? '1000000', process.env.SEED ?? '42'], { encoding: 'utf8' }).trim());

// From the file chooser's change (or the Sort press) to the first frame after the result.
const timed = (page) => page.evaluate(() => {
    window.timing = {};
    document.getElementById('open-file').addEventListener('change', () => { window.timing.start = performance.now(); }, { capture: true, once: true });
    document.getElementById('sort').addEventListener('click', () => { window.timing.start = performance.now(); }, { capture: true, once: true });
    new MutationObserver(() => requestAnimationFrame(() => setTimeout(() => { window.timing.painted = performance.now(); })))
        .observe(document.documentElement, { attributes: true, attributeFilter: ['data-results'] });
});
const elapsed = async (page) => {
    await page.waitForFunction(() => window.timing.painted !== undefined);
    return page.evaluate(() => Math.round(window.timing.painted - window.timing.start));
};

const server = await serve(site);
const chromium = await launchChromium();
try {
    let page = await openPage(chromium.browser, server.url);
    await timed(page);
    await afterResult(page, () => chooseFile(page, '#open', bigFile));
    const fileMs = await elapsed(page);
    await page.close();
    let start = process.hrtime.bigint();
    execFileSync(tartivoSort, [bigFile], { maxBuffer: 1 << 30 });
    const cliMs = Number(process.hrtime.bigint() - start) / 1e6;

    // Pasted, as a user brings a million words.
    page = await openPage(chromium.browser, server.url);
    await chromium.browser.defaultBrowserContext().overridePermissions(new URL(server.url).origin, ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
    await page.evaluate((text) => navigator.clipboard.writeText(text), readFileSync(words, 'utf8'));
    await page.focus('#input');
    await page.keyboard.down('Control');
    await page.keyboard.press('KeyV', { commands: ['paste'] });
    await page.keyboard.up('Control');
    await timed(page);
    await afterResult(page, () => page.click('#sort'));
    const sortMs = await elapsed(page);
    await page.close();

    const gzipped = pageFiles.reduce((sum, file) => sum + gzipSync(readFileSync(join(site, file)), { level: 9 }).length, 0);
    console.log(`in ${await chromium.browser.version()}:`);
    console.log(`  ${(bytes / 1e6).toFixed(1)} MB file, open to painted result   ${fileMs} ms (budget 5000); tartivo-sort on it ${Math.round(cliMs)} ms`);
    console.log(`  1M words, Sort press to painted list   ${sortMs} ms (budget 1000)`);
    console.log(`  page + scripts + wasm, gzipped         ${gzipped} bytes (budget 120000)`);
} finally {
    await chromium.close();
    await server.close();
}
