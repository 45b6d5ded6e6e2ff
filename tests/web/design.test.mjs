// The page's design on a phone and a desktop, light and dark: nothing wider than a 390 px
// screen, every control at least 44x44 CSS px, the main texts at 4.5:1 or more, no axe-core
// violation, the Sort arrow pointing at the list; and the screenshots the README shows.
import assert from 'node:assert/strict';
import { copyFileSync, mkdirSync } from 'node:fs';
import { createRequire } from 'node:module';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';

import { launchChromium } from './support/browser.mjs';
import { afterResult, openPage, sortText } from './support/page.mjs';
import { readWords, root, site } from './support/project.mjs';
import { serve } from './support/server.mjs';

const axeSource = createRequire(import.meta.url).resolve('axe-core/axe.min.js');
// The sample words, some of them repeated, as a text's words are.
const sampleWords = readWords('data/sample-words.txt').flatMap((word, i) => Array((i * 7) % 5 + 1).fill(word));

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

const screens = [
    ['phone', { width: 390, height: 844, isMobile: true, hasTouch: true, deviceScaleFactor: 2 }],
    ['desktop', { width: 1280, height: 860 }],
];

// The page with a sorted table of counts, so that every control is shown.
async function filledPage(viewport, scheme) {
    const page = await openPage(chromium.browser, server.url, viewport);
    await page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: scheme }]);
    await sortText(page, sampleWords.join('\n'));
    return page;
}

// Contrast of each visible text against the background it stands on, by WCAG's formula.
const textContrasts = (page) => page.evaluate(() => {
    const channels = (color) => color.match(/[\d.]+/g).map(Number);
    const luminance = ([r, g, b]) => {
        const linear = (c) => (c / 255 <= 0.03928 ? c / 255 / 12.92 : ((c / 255 + 0.055) / 1.055) ** 2.4);
        return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
    };
    const background = (element) => {
        for (let at = element; at; at = at.parentElement) {
            const color = getComputedStyle(at).backgroundColor;
            const [r, g, b, a = 1] = channels(color);
            if (a > 0) return [r, g, b];
        }
        return channels(getComputedStyle(document.documentElement).backgroundColor);
    };
    const texts = [...document.querySelectorAll('h1, .tagline, .caption, label, button, option, select, .hint, .row, .row span, .table-head span, .status p, .about a, summary')]
        .filter((element) => element.checkVisibility?.() && element.textContent.trim() !== '' && !element.disabled);
    return texts.map((element) => {
        const fore = luminance(channels(getComputedStyle(element).color));
        const back = luminance(background(element));
        const ratio = (Math.max(fore, back) + 0.05) / (Math.min(fore, back) + 0.05);
        return { text: element.textContent.trim().slice(0, 30), ratio: Math.round(ratio * 100) / 100 };
    });
});

// Every control's target, a label that wraps it included, and its size.
const targets = (page) => page.evaluate(() => [...document.querySelectorAll('button, select, input, textarea, a, summary, [tabindex]')]
    .filter((element) => element.checkVisibility?.() || element.closest('label')?.checkVisibility?.())
    .filter((element) => element.type !== 'file')
    .map((element) => {
        const box = (element.closest('label') ?? element).getBoundingClientRect();
        return { id: element.id || element.textContent.trim().slice(0, 20), width: Math.round(box.width), height: Math.round(box.height) };
    }));

describe('the design', () => {
    for (const [screen, viewport] of screens) {
        for (const scheme of ['light', 'dark']) {
            it(`on a ${screen}, ${scheme}: fits, targets of 44 px, contrast of 4.5:1, no axe violation`, async () => {
                const page = await filledPage(viewport, scheme);
                await afterResult(page, () => page.click('#counts'));
                const width = await page.evaluate(() => [document.documentElement.scrollWidth, window.innerWidth]);
                assert.ok(width[0] <= width[1], `the page is ${width[0]} px wide on a ${width[1]} px screen`);

                const controls = await targets(page);
                assert.ok(controls.length >= 15, `${controls.length} controls measured`);
                const small = controls.filter((target) => target.width < 44 || target.height < 44);
                assert.deepEqual(small, [], 'controls smaller than 44x44');

                const contrasts = await textContrasts(page);
                assert.ok(contrasts.length >= 20, `${contrasts.length} texts measured`);
                const low = contrasts.filter((text) => text.ratio < 4.5);
                assert.deepEqual(low, [], 'texts under 4.5:1');

                await page.addScriptTag({ path: axeSource });
                const violations = await page.evaluate(async () => (await window.axe.run(document)).violations
                    .map((violation) => `${violation.id}: ${violation.nodes.map((node) => node.target).join(' ')}`));
                assert.deepEqual(violations, []);
                await page.close();
            });
        }
    }

    it('points the Sort arrow the way the words go: down on a phone, left (to the list) on a desktop', async () => {
        for (const [screen, viewport] of screens) {
            const page = await filledPage(viewport, 'light');
            const layout = await page.evaluate(() => {
                const box = (selector) => document.querySelector(selector).getBoundingClientRect();
                // The arrow's tip and middle, as drawn on the screen (its rotation included).
                const matrix = document.querySelector('#sort .arrow path').getScreenCTM();
                const tip = new DOMPoint(12, 18).matrixTransform(matrix);
                const middle = new DOMPoint(12, 12).matrixTransform(matrix);
                const input = box('.input-card');
                const list = box('#sorted');
                return {
                    direction: [tip.x - middle.x, tip.y - middle.y],
                    toList: [list.left + list.width / 2 - (input.left + input.width / 2), list.top - input.top],
                };
            });
            const [dx, dy] = layout.direction;
            if (screen === 'phone') {
                assert.ok(dy > Math.abs(dx) && layout.toList[1] > 0, `${screen}: ${JSON.stringify(layout)}`);
            } else {
                assert.ok(-dx > Math.abs(dy) && layout.toList[0] < 0, `${screen}: ${JSON.stringify(layout)}`);
            }
            await page.close();
        }
    });

    it('leaves phone and desktop screenshots for the README', async () => {
        mkdirSync(join(root, 'build-web'), { recursive: true });
        // The phone's screen made tall enough for the whole page in one picture.
        for (const [screen, viewport, scheme] of [['phone', { ...screens[0][1], height: 1640 }, 'light'], ['desktop', screens[1][1], 'dark']]) {
            const page = await filledPage(viewport, scheme);
            await afterResult(page, () => page.click('#counts'));
            await page.evaluate(() => document.fonts.ready);
            const file = join(root, `build-web/web-${screen}.png`);
            await page.screenshot({ path: file });
            if (process.env.TARTIVO_UPDATE_SCREENSHOTS) copyFileSync(file, join(root, `docs/web-${screen}.png`));
            await page.close();
        }
    });
});
