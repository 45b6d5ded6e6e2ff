// Where the tests find the built site, the project's word lists and tartivo-sort, and the
// order tartivo-sort gives a list: the reference every surface must match.
import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';

export const root = fileURLToPath(new URL('../../../', import.meta.url));
export const site = process.env.TARTIVO_WEB_SITE ?? join(root, 'build-web/site');
export const tartivoSort = process.env.TARTIVO_SORT ?? join(root, 'build/bin/tartivo-sort');
export const shippedTable = join(root, 'data/UrduCollationTable.txt');
export const wordLists = ['data/golden-dictionary-order.txt', 'data/sample-words.txt'];
// What the page loads, the fonts aside.
export const pageFiles = ['index.html', 'page.css', 'page.mjs', 'page-worker.mjs', 'page-messages.mjs',
    'list-view.mjs', 'tartivo-wasm.mjs', 'page-core.mjs', 'page-core.wasm',
    'service-worker.js', 'manifest.webmanifest', 'icon.svg'];

for (const [what, path] of [['the built site (scripts/build-web)', join(site, 'tartivo.mjs')],
    ['tartivo-sort (the native build)', tartivoSort]]) {
    if (!existsSync(path)) throw new Error(`missing ${what}: ${path}`);
}

export function scratchFolder() {
    return mkdtempSync(join(tmpdir(), 'tartivo-web-'));
}

// A file's lines, as tartivo-sort reads them: every LF ends one, a last line without LF counts.
export function linesOf(text) {
    if (text === '') return [];
    const lines = text.split('\n');
    if (text.endsWith('\n')) lines.pop();
    return lines;
}

export function readWords(relativePath) {
    return linesOf(readFileSync(join(root, relativePath), 'utf8'));
}

// tartivo-sort's order of the words, with its options (e.g. ['-l', '2'] or ['--table', table]).
export function sortedByCli(words, options = []) {
    const file = join(scratchFolder(), 'words.txt');
    writeFileSync(file, words.map((word) => `${word}\n`).join(''));
    return linesOf(execFileSync(tartivoSort, [...options, file], { encoding: 'utf8', maxBuffer: 1 << 28 }));
}

// A table of our own that differs from the shipped one: ے and ی trade first-level weights,
// so words that differ there sort the other way round.
export function swappedTable() {
    const lines = readFileSync(shippedTable, 'latin1').split('\r\n');
    const weightOf = (code) => lines.find((line) => line.startsWith(`[${code}]`));
    const yeh = weightOf('06CC');
    const barreeYeh = weightOf('06D2');
    const swapped = lines.map((line) => line === yeh ? `[06CC]${barreeYeh.slice(6)}`
        : line === barreeYeh ? `[06D2]${yeh.slice(6)}` : line);
    const file = join(scratchFolder(), 'SwappedTable.txt');
    writeFileSync(file, swapped.join('\r\n'), 'latin1');
    return file;
}

// A word list of at least `megabytes` MB, one or two of the project's words a line, drawn
// by a fixed sequence: a large file like a corpus's, the same on every run.
export function writeLargeWordFile(path, megabytes) {
    const words = wordLists.flatMap(readWords).filter((word) => word !== '');
    const encoded = words.map((word) => Buffer.from(word, 'utf8'));
    const target = megabytes * 1_000_000;
    const buffer = Buffer.alloc(target + 256);
    let size = 0;
    let state = 42;
    const next = () => {
        state = (state * 1103515245 + 12345) >>> 0;
        return state >>> 8;
    };
    const newline = 10;
    while (size < target) {
        size += encoded[next() % encoded.length].copy(buffer, size);
        if (next() % 4 === 0) size += encoded[next() % encoded.length].copy(buffer, size);
        buffer[size++] = newline;
    }
    writeFileSync(path, buffer.subarray(0, size));
    return size;
}
