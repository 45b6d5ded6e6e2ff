// The built site as files: what the page loads fits the size budget, the faces are WOFF2
// subsets with their licence beside them, npm pack gives a package with the module and its
// types, and the types serve an import of the package and a direct import of tartivo.mjs.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdirSync, readFileSync, symlinkSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';
import { describe, it } from 'node:test';

import { pageFiles, scratchFolder, site } from './support/project.mjs';

describe('the built site', () => {
    it('loads at most 120 KB gzipped, the fonts aside', () => {
        // The budget counts every file the page fetches: all that its service worker
        // caches, the fonts and their licence aside.
        const cached = readFileSync(join(site, 'service-worker.js'), 'utf8').match(/(['"])[^'"]+\.[a-z0-9]+\1/g)
            .map((quoted) => quoted.slice(1, -1)).filter((file) => !file.startsWith('fonts/'));
        assert.deepEqual(cached.filter((file) => !pageFiles.includes(file)), []);
        const sizes = pageFiles.map((file) => gzipSync(readFileSync(join(site, file)), { level: 9 }).length);
        const total = sizes.reduce((sum, size) => sum + size, 0);
        console.log(`# gzipped: ${pageFiles.map((file, i) => `${file} ${sizes[i]}`).join(', ')}; total ${total} bytes`);
        assert.ok(total <= 120_000, `${total} bytes`);
    });

    it('ships the Naskh and Latin faces as WOFF2 subsets with their OFL licence', () => {
        for (const face of ['NotoNaskhArabic-Tartivo.woff2', 'NotoSans-Tartivo.woff2']) {
            const font = readFileSync(join(site, 'fonts', face));
            assert.equal(font.subarray(0, 4).toString('latin1'), 'wOF2', face);
            assert.ok(font.length < 100_000, `${face}: ${font.length} bytes`);
        }
        const licence = readFileSync(join(site, 'fonts/OFL.txt'), 'utf8');
        assert.match(licence, /SIL Open Font License/);
        assert.match(licence, /Google/);
    });

    it('packs into an npm package of the module, its core and its types', () => {
        const [packed] = JSON.parse(execFileSync('npm', ['pack', '--dry-run', '--json'], { cwd: site, encoding: 'utf8' }));
        assert.equal(packed.name, 'tartivo');
        assert.deepEqual(packed.files.map((file) => file.path).sort(),
            ['package.json', 'tartivo-core.mjs', 'tartivo-core.wasm', 'tartivo-wasm.mjs', 'tartivo.d.mts', 'tartivo.d.ts', 'tartivo.mjs']);
    });

    it('has types that tsc finds for the package and for tartivo.mjs imported directly', () => {
        const folder = scratchFolder();
        mkdirSync(join(folder, 'node_modules'));
        symlinkSync(site, join(folder, 'node_modules/tartivo'));
        symlinkSync(site, join(folder, 'site'));
        const use = (from) => `import { Collator } from '${from}';
const collator: Collator = await Collator.create({ levels: 2, numeric: true, ignorePunctuation: true });
const sorted: string[] = collator.sort(['ب', 'ا']);
const key: Uint8Array = collator.key('ا');
const order: number = ['ب', 'ا'].sort(collator.compare).length;
const version: string = collator.version;
const strict = await Collator.create({ strength: 'primary', caseFirst: 'upper', alternate: 'shifted' });
const bounds: { lower: Uint8Array; upper: Uint8Array } = strict.bounds('ب', 'secondary');
const resolved: 'base' | 'accent' | 'variant' = strict.resolvedOptions().sensitivity;
// @ts-expect-error: strengths have ICU's names
await Collator.create({ strength: 'quinary' });
// @ts-expect-error: a word list, not a word
collator.sort('ا');
// @ts-expect-error: levels are 1, 2 or 3
await Collator.create({ levels: 4 });
export { sorted, key, order, version, bounds, resolved };
`;
        writeFileSync(join(folder, 'package-import.mts'), use('tartivo'));
        writeFileSync(join(folder, 'direct-import.mts'), use('./site/tartivo.mjs'));
        const tsc = createRequire(import.meta.url).resolve('typescript/bin/tsc');
        execFileSync(process.execPath, [tsc, '--noEmit', '--strict', '--module', 'nodenext', '--target', 'es2022',
            '--preserveSymlinks', join(folder, 'package-import.mts'), join(folder, 'direct-import.mts')], { cwd: folder, encoding: 'utf8' });
    });
});
