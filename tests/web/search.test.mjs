// Collator.find and findAll in Node: the shared search cases, in UTF-16 indices.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { describe, it } from 'node:test';

import { root, site } from './support/project.mjs';

const { Collator } = await import(join(site, 'tartivo.mjs'));

const unescape = (field) =>
    field.replace(/\\u([0-9A-Fa-f]{4})|\\U([0-9A-Fa-f]{8})/g, (_, short, long) =>
        String.fromCodePoint(parseInt(short ?? long, 16)));

const cases = readFileSync(join(root, 'tests/search/search-cases.tsv'), 'utf8')
    .split('\n')
    .filter((line) => line !== '' && !line.startsWith('#'))
    .map((line) => {
        const [strength, flags, text, pattern, matches] = line.split('\t');
        return {
            line,
            levels: Number(strength),
            options: { wholeWord: flags.includes('w'), ignoreCase: flags.includes('i') },
            text: unescape(text),
            pattern: unescape(pattern),
            matches: matches === '' ? [] : unescape(matches).split('|'),
        };
    });

describe('Collator.find and findAll', () => {
    it('find the shared cases, at each level', async () => {
        const collators = {};
        for (const c of cases) {
            collators[c.levels] ??= await Collator.create({ levels: c.levels });
            const collator = collators[c.levels];
            const all = collator.findAll(c.text, c.pattern, c.options);
            assert.deepEqual(all.map(({ start, end }) => c.text.slice(start, end)), c.matches, c.line);
            assert.deepEqual(collator.find(c.text, c.pattern, c.options), all[0] ?? null, c.line);
        }
    });

    it('give UTF-16 indices past characters beyond the BMP', async () => {
        const collator = await Collator.create({ levels: 1 });
        assert.deepEqual(collator.findAll('😀 \u0643\u062A\u0627\u0628', '\u06A9\u062A\u0627\u0628'),
            [{ start: 3, end: 7 }]);
    });

    it('refuse what is not text and options that are not true or false', async () => {
        const collator = await Collator.create();
        assert.throws(() => collator.find('text', 5), TypeError);
        assert.throws(() => collator.find('a\uD800', 'a'), RangeError);
        assert.throws(() => collator.find('text', 't', { wholeWord: 1 }), TypeError);
        assert.equal(collator.find('text', 'q'), null);
    });
});
