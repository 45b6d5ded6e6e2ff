// The built site as files: what the page loads fits the size budget, the font is a WOFF2
// with its licence beside it, and npm pack gives a package with the module and its types.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';
import { describe, it } from 'node:test';

import { site } from './support/project.mjs';

const pageFiles = ['index.html', 'page.css', 'page.mjs', 'tartivo.mjs', 'tartivo-core.mjs',
    'tartivo-core.wasm', 'service-worker.js', 'manifest.webmanifest', 'icon.svg'];

describe('the built site', () => {
    it('loads at most 150 KB gzipped, the font aside', () => {
        const sizes = pageFiles.map((file) => gzipSync(readFileSync(join(site, file)), { level: 9 }).length);
        const total = sizes.reduce((sum, size) => sum + size, 0);
        console.log(`# gzipped: ${pageFiles.map((file, i) => `${file} ${sizes[i]}`).join(', ')}; total ${total} bytes`);
        assert.ok(total <= 150_000, `${total} bytes`);
    });

    it('ships the Naskh face as a WOFF2 subset with its OFL licence', () => {
        const font = readFileSync(join(site, 'fonts/NotoNaskhArabic-Tartivo.woff2'));
        assert.equal(font.subarray(0, 4).toString('latin1'), 'wOF2');
        assert.ok(font.length < 200_000, `${font.length} bytes`);
        const licence = readFileSync(join(site, 'fonts/OFL.txt'), 'utf8');
        assert.match(licence, /SIL Open Font License/);
        assert.match(licence, /Google/);
    });

    it('packs into an npm package of the module, its core and its types', () => {
        const [packed] = JSON.parse(execFileSync('npm', ['pack', '--dry-run', '--json'], { cwd: site, encoding: 'utf8' }));
        assert.equal(packed.name, 'tartivo');
        assert.deepEqual(packed.files.map((file) => file.path).sort(),
            ['package.json', 'tartivo-core.mjs', 'tartivo-core.wasm', 'tartivo.d.ts', 'tartivo.mjs']);
    });
});
