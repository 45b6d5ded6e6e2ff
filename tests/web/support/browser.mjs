// Debian's Chromium, headless, with a fresh profile, driven by puppeteer-core.
import { rmSync } from 'node:fs';
import puppeteer from 'puppeteer-core';

import { scratchFolder } from './project.mjs';

export const chromiumPath = process.env.CHROMIUM ?? '/usr/bin/chromium';

export async function launchChromium() {
    const profile = scratchFolder();
    const browser = await puppeteer.launch({
        executablePath: chromiumPath,
        headless: true,
        args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
            '--disable-background-networking', '--disable-component-update', '--disable-sync',
            `--user-data-dir=${profile}`],
    });
    return {
        browser,
        close: async () => {
            await browser.close();
            rmSync(profile, { recursive: true, force: true });
        },
    };
}
