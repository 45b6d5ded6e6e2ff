// Times, in Debian's Chromium and side by side in one page, Tartivo's collator.sort(words)
// against words.sort(new Intl.Collator('ur').compare) on one million real Urdu words.
// Not a test: it prints medians and their ratio.
//
//   scripts/build-web && (cd tests/web && npm ci)     once
//   node bench/web/sort-in-chromium.mjs               REPS (default 5), LINES, SEED as for bench/compare.sh
import { execFileSync } from 'node:child_process';
import { join } from 'node:path';

import { launchChromium } from '../../tests/web/support/browser.mjs';
import { root, scratchFolder, site } from '../../tests/web/support/project.mjs';
import { serve } from '../../tests/web/support/server.mjs';

const reps = Number(process.env.REPS ?? 5);
const input = join(scratchFolder(), 'input.txt');
console.log(execFileSync(join(root, 'bench/urdu-input.sh'),
    [input, process.env.LINES ?? '1000000', process.env.SEED ?? '42'], { encoding: 'utf8' }).trim());

const server = await serve(site, { '/bench-words.txt': input });
const chromium = await launchChromium();
try {
    const page = await chromium.browser.newPage();
    page.on('console', (message) => console.log(message.text()));
    await page.goto(server.url);
    await page.waitForSelector('html[data-ready]');
    const result = await page.evaluate(async (reps) => {
        const { Collator } = await import('./tartivo.mjs');
        const text = await (await fetch('bench-words.txt')).text();
        const words = text.split('\n');
        words.pop();
        const collator = await Collator.create();
        const icu = new Intl.Collator('ur');
        // Each is warmed up once on a tenth of the words, then timed on all of them in turn.
        collator.sort(words.slice(0, words.length / 10));
        words.slice(0, words.length / 10).sort(icu.compare);
        const median = (times) => times.sort((a, b) => a - b)[times.length >> 1];
        const tartivo = [];
        const intl = [];
        for (let r = 0; r < reps; r++) {
            let start = performance.now();
            collator.sort(words);
            tartivo.push(performance.now() - start);
            const copy = words.slice();
            start = performance.now();
            copy.sort(icu.compare);
            intl.push(performance.now() - start);
            console.log(`run ${r + 1}: collator.sort ${Math.round(tartivo[r])} ms, Intl.Collator('ur') ${Math.round(intl[r])} ms`);
        }
        return { words: words.length, tartivo: median(tartivo), intl: median(intl) };
    }, reps);
    console.log(`${result.words} words, medians of ${reps} runs in ${await chromium.browser.version()}:`);
    console.log(`  collator.sort(words)                          ${Math.round(result.tartivo)} ms`);
    console.log(`  words.sort(new Intl.Collator('ur').compare)   ${Math.round(result.intl)} ms`);
    console.log(`  ratio ${(result.tartivo / result.intl).toFixed(3)}x`);
} finally {
    await chromium.close();
    await server.close();
}
