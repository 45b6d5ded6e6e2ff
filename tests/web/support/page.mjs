// Driving the page in Chromium: open it, feed it, wait for its results, read them back.
import { existsSync, readFileSync, readdirSync } from 'node:fs';
import { join } from 'node:path';

import { linesOf, scratchFolder } from './project.mjs';

export async function openPage(browser, url, viewport = { width: 1000, height: 760 }) {
    const page = await browser.newPage();
    await page.setViewport(viewport);
    await page.goto(url);
    await page.waitForSelector('html[data-ready]');
    return page;
}

// How many results the page has shown so far.
export const resultsShown = (page) => page.$eval('html', (html) => Number(html.dataset.results ?? 0));

// Runs `action` and waits until the page shows one more result (or reports a failure).
export async function afterResult(page, action) {
    const before = await resultsShown(page);
    await action();
    await page.waitForFunction((n) => Number(document.documentElement.dataset.results ?? 0) > n
        || document.documentElement.dataset.state === 'failed', { timeout: 60_000 }, before);
}

// The rows the list shows, top to bottom.
export const shownRows = (page) => page.$$eval('#sorted .row', (rows) => rows.map((row) => row.textContent));
export const statusOf = (page) => page.$eval('#status', (status) => ({ text: status.textContent, error: status.classList.contains('error') }));
export const statusDetailOf = (page) => page.$eval('#status-detail code', (code) => code.textContent);

// Puts text in the input box as typing would.
export async function setInput(page, text) {
    await page.$eval('#input', (input, value) => {
        input.value = value;
        input.dispatchEvent(new Event('input', { bubbles: true }));
    }, text);
}

export async function sortText(page, text) {
    await setInput(page, text);
    await afterResult(page, () => page.click('#sort'));
}

export async function chooseFile(page, button, path) {
    const [chooser] = await Promise.all([page.waitForFileChooser(), page.click(button)]);
    await chooser.accept([path]);
}

export async function choose(page, select, value) {
    await afterResult(page, () => page.select(select, value));
}

// The file the Save button writes, as bytes, and its name.
export async function savedFile(page) {
    const folder = scratchFolder();
    const session = await page.createCDPSession();
    await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: folder });
    await page.click('#save');
    const done = () => readdirSync(folder).filter((name) => !name.endsWith('.crdownload'));
    for (let tries = 0; done().length === 0 && tries < 1200; tries++) await new Promise((r) => setTimeout(r, 25));
    const [name] = done();
    if (!name || !existsSync(join(folder, name))) throw new Error('nothing saved');
    return { name, bytes: readFileSync(join(folder, name)) };
}

export async function savedLines(page) {
    return linesOf((await savedFile(page)).bytes.toString('utf8'));
}
