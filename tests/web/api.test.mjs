// The JavaScript API in Node: the same order as tartivo-sort, keys and comparisons that
// agree with it, and clear errors for bad input that leave the module working.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { describe, it, before } from 'node:test';

import { readWords, root, site, sortedByCli, swappedTable, wordLists } from './support/project.mjs';

const { Collator } = await import(join(site, 'tartivo.mjs'));

const allWords = wordLists.flatMap(readWords);
const compareBytes = (a, b) => {
    for (let i = 0; i < Math.min(a.length, b.length); i++) if (a[i] !== b[i]) return a[i] - b[i];
    return a.length - b.length;
};
// Words by their keys, then by code units: one order for any arrangement of ties.
const compareBytesOf = (collator) => (a, b) =>
    compareBytes(collator.key(a), collator.key(b)) || (a < b ? -1 : a > b ? 1 : 0);

describe('Collator.sort orders as tartivo-sort does at the identical strength', () => {
    let collator;
    before(async () => {
        collator = await Collator.create({ strength: 'identical' });
    });

    for (const list of wordLists) {
        it(`on ${list}`, () => {
            const words = readWords(list);
            assert.deepEqual(collator.sort(words), sortedByCli(words));
        });
    }

    // Below it, words alike at the strength keep their input order (a stable sort), where
    // tartivo-sort puts them by length and code units.
    for (const levels of [1, 2, 3]) {
        it(`with ${levels} level(s), on every list shuffled, with repeats`, async () => {
            const words = [...allWords, ...allWords.slice(0, 40)].reverse();
            const leveled = await Collator.create({ levels });
            assert.equal(leveled.levels, levels);
            const sorted = leveled.sort(words);
            assert.deepEqual(sorted, [...words].sort(leveled.compare));
            const byCli = sortedByCli(words, ['-l', String(levels)]);
            assert.deepEqual([...sorted].sort(compareBytesOf(leveled)), [...byCli].sort(compareBytesOf(leveled)));
            for (let i = 1; i < byCli.length; i++) assert.ok(leveled.compare(byCli[i - 1], byCli[i]) <= 0);
        });
    }

    it('with a table of its own, given as bytes or as text', async () => {
        const table = swappedTable();
        const expected = sortedByCli(allWords, ['--table', table]);
        assert.notDeepEqual(expected, sortedByCli(allWords), 'the swapped table changes the order');
        const bytes = readFileSync(table);
        for (const given of [bytes, bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.length),
            bytes.toString('latin1')]) {
            const own = await Collator.create({ table: given });
            assert.deepEqual(own.sort(allWords), expected);
        }
    });

    it('on 300,000 words, past the size where the native sort splits the work', async () => {
        const words = Array.from({ length: 300_000 }, (_, i) =>
            allWords[(i * 7919) % allWords.length] + (i % 3 === 0 ? allWords[i % allWords.length] : ''));
        assert.deepEqual(collator.sort(words), sortedByCli(words));
        // Below the identical strength, the ties found on the same two-part path.
        const tertiary = await Collator.create();
        const sorted = tertiary.sort(words);
        for (let i = 1; i < sorted.length; i++) assert.ok(tertiary.compare(sorted[i - 1], sorted[i]) <= 0);
        assert.deepEqual([...sorted].sort(), [...words].sort());
    });

    it('on edge cases: no words, empty words, one word, a CR kept in its word', () => {
        const cases = [[], [''], ['', '', 'ب'], ['کتاب'], ['کتاب\r', 'کتاب', 'ا'], ['abc', 'ب', 'a']];
        for (const words of cases)
            assert.deepEqual(collator.sort(words), words.length === 0 ? [] : sortedByCli(words), JSON.stringify(words));
    });

    it('leaves its argument as it was', () => {
        const words = readWords(wordLists[1]);
        const copy = [...words];
        collator.sort(words);
        assert.deepEqual(words, copy);
    });
});

describe('numeric: digit runs by value', () => {
    const cases = [
        ['Western digits', ['ب9ت', 'ب100ب', 'ب10ا', 'ب2پ'], ['ب2پ', 'ب9ت', 'ب10ا', 'ب100ب']],
        ['Urdu digits', ['سبق ۱۰', 'سبق ۹', 'سبق ۱۰۰', 'سبق ۲'], ['سبق ۲', 'سبق ۹', 'سبق ۱۰', 'سبق ۱۰۰']],
        ['a run inside a word', ['ب12ا', 'ب3ا', 'ب100'], ['ب3ا', 'ب12ا', 'ب100']],
    ];
    for (const [what, words, expected] of cases) {
        it(`orders ${what} by value, where digit by digit they would not be`, async () => {
            const numeric = await Collator.create({ numeric: true });
            assert.equal(numeric.numeric, true);
            assert.deepEqual(numeric.sort(words), expected);
            assert.deepEqual([...words].sort(numeric.compare), expected);
            const plain = await Collator.create();
            assert.equal(plain.numeric, false);
            assert.notDeepEqual(plain.sort(words), expected);
        });
    }

    it('changes nothing in lists without digits', async () => {
        const numeric = await Collator.create({ numeric: true, strength: 'identical' });
        assert.deepEqual(numeric.sort(allWords), sortedByCli(allWords));
    });

    it('goes with a table of its own', async () => {
        const own = await Collator.create({ numeric: true, table: readFileSync(swappedTable()) });
        assert.deepEqual(own.sort(cases[1][1]), cases[1][2]);
    });
});

describe('Collator.key and Collator.compare agree with the sort', () => {
    let collator;
    let sorted;
    before(async () => {
        collator = await Collator.create({ strength: 'identical' });
        sorted = collator.sort(allWords);
    });

    it('compare is bound, as Intl.Collator\'s is: words.sort(collator.compare) gives the sort order', () => {
        const intl = new Intl.Collator('ur');
        const { compare } = collator;
        assert.equal(compare, collator.compare, 'one function, as Intl.Collator gives');
        assert.deepEqual([...allWords].sort(compare), sorted);
        // The same call shapes as Intl.Collator's compare.
        for (const use of [(c) => ['ب', 'ا'].sort(c.compare), (c) => [c.compare].map((f) => f('ا', 'ب'))])
            assert.deepEqual(use(collator), use(intl));
    });

    it('keys never decrease along the sorted list, and equal words have equal keys', () => {
        for (let i = 1; i < sorted.length; i++) {
            const step = compareBytes(collator.key(sorted[i - 1]), collator.key(sorted[i]));
            assert.ok(step <= 0, `${sorted[i - 1]} before ${sorted[i]}`);
            if (sorted[i - 1] === sorted[i]) assert.equal(step, 0);
        }
    });

    it('compare is -1, 0 or 1, antisymmetric, and 0 only for the same word', () => {
        for (let i = 0; i + 1 < sorted.length; i += 7) {
            const [a, b] = [sorted[i], sorted[i + 1]];
            const forward = collator.compare(a, b);
            assert.ok([-1, 0, 1].includes(forward));
            assert.equal(collator.compare(b, a) + forward, 0);
            assert.equal(forward === 0, a === b);
        }
        assert.equal(collator.compare('', ''), 0);
    });

    it('a key has a byte per weight on each level: fewer levels, shorter keys', async () => {
        const one = await Collator.create({ levels: 1 });
        const word = 'کتاب';
        assert.equal(one.key(word).length * 3, (await Collator.create()).key(word).length);
        assert.ok(collator.key('') instanceof Uint8Array);
        assert.equal((await Collator.create()).key('').length, 0);
    });
});

describe('bad input gives a clear Error and leaves the module working', () => {
    const badTables = [
        ['text without a header', 'hello, world'],
        ['an empty file', ''],
        ['a header and no letters', 'F6=\r\n[0041][0001,0001,0001]\r\n'],
        ['bytes of an image', new Uint8Array([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0, 0, 0, 13])],
    ];
    for (const [what, table] of badTables) {
        it(`a table that is not a table: ${what}`, async () => {
            await assert.rejects(Collator.create({ table }), { name: 'Error', message: /not a valid collation table/ });
        });
    }

    const badOptions = [
        [{ levels: 0 }, RangeError, /levels/],
        [{ levels: 4 }, RangeError, /levels/],
        [{ levels: 2.5 }, RangeError, /levels/],
        [{ levels: '3' }, RangeError, /levels/],
        [{ strength: 'quinary' }, RangeError, /strength must be "primary"/],
        [{ strength: 3 }, RangeError, /strength must be/],
        [{ sensitivity: 'accents' }, RangeError, /sensitivity must be "base", "accent", "case", "variant"/],
        [{ strength: 'primary', sensitivity: 'base' }, TypeError, /give one of strength, sensitivity/],
        [{ caseFirst: 'UPPER' }, RangeError, /caseFirst must be "off", "lower", "upper"/],
        [{ alternate: 'shifted', ignorePunctuation: false }, TypeError, /disagree/],
        [{ table: 42 }, TypeError, /table/],
        [{ tabel: 'x' }, TypeError, /unknown option "tabel"/],
        [{ numeric: 'yes' }, TypeError, /numeric must be true or false/],
        [{ ignorePunctuation: 1 }, TypeError, /ignorePunctuation must be true or false/],
        ['3', TypeError, /options/],
    ];
    for (const [options, type, message] of badOptions) {
        it(`options ${JSON.stringify(options)}`, async () => {
            await assert.rejects(Collator.create(options), (error) => error instanceof type && message.test(error.message));
        });
    }

    it('words that are not strings, or hold a line feed', async () => {
        const collator = await Collator.create();
        const calls = [
            [() => collator.sort('کتاب'), TypeError, /array of strings/],
            [() => collator.sort(['ا', 3]), TypeError, /word 1 must be a string, not number/],
            [() => collator.sort([null]), TypeError, /word 0 must be a string, not null/],
            [() => collator.sort(['ا', 'ب\nپ', 'ت']), RangeError, /word 1 holds a line feed/],
            [() => collator.key(undefined), TypeError, /must be a string/],
            [() => collator.compare('ا', {}), TypeError, /second word must be a string/],
            // A lone surrogate is no character: refused as Python refuses it.
            [() => collator.sort(['ا', 'ب\uD800']), RangeError, /word 1 holds a lone surrogate/],
            [() => collator.sort(['\uDC00ب']), RangeError, /word 0 holds a lone surrogate/],
            [() => collator.key('ک\uDBFF'), RangeError, /lone surrogate/],
            [() => collator.compare('ا', '\uDFFFا'), RangeError, /second word holds a lone surrogate/],
            [() => new Collator(), TypeError, /Collator.create/],
        ];
        for (const [call, type, message] of calls)
            assert.throws(call, (error) => error instanceof type && message.test(error.message));
        const words = readWords(wordLists[0]);
        assert.deepEqual(collator.sort(words), sortedByCli(words));
        // A pair of surrogates is a character, as in the CLI.
        const pairs = ['ب\u{1F600}', 'ا', 'ب'];
        assert.deepEqual(collator.sort(pairs), sortedByCli(pairs));
    });
});

describe('options and versions', () => {
    it('ignorePunctuation is alternate shifted: tartivo-sort -d\'s order up to the ties it leaves', async () => {
        const words = ['ب-ت', 'بت', 'ب،پ', 'بپ', '«کتاب»', 'کتاب', 'ا.ب', 'اب', 'ب ت'];
        const ignoring = await Collator.create({ ignorePunctuation: true });
        assert.equal(ignoring.ignorePunctuation, true);
        assert.equal(ignoring.resolvedOptions().alternate, 'shifted');
        assert.deepEqual(ignoring.sort(words), [...words].sort(ignoring.compare));
        const byCli = sortedByCli(words, ['-d']);
        for (let i = 1; i < byCli.length; i++) assert.ok(ignoring.compare(byCli[i - 1], byCli[i]) <= 0);
        assert.equal(ignoring.compare('ب-ت', 'بت'), 0);
        assert.notDeepEqual(ignoring.sort(words), (await Collator.create()).sort(words));
        // At the identical strength the punctuation counts after the letters: ب-ت before بت.
        const quaternary = await Collator.create({ ignorePunctuation: true, strength: 'identical' });
        assert.deepEqual(quaternary.sort(['بت', 'ب-ت']), ['ب-ت', 'بت']);
    });

    it('resolvedOptions gives the options as taken, with Intl.Collator\'s names', async () => {
        const cases = [
            [{}, { strength: 'tertiary', sensitivity: 'variant', caseFirst: 'off', alternate: 'non-ignorable', ignorePunctuation: false, numeric: false }],
            [{ sensitivity: 'base' }, { strength: 'primary', sensitivity: 'base' }],
            [{ sensitivity: 'accent' }, { strength: 'secondary', sensitivity: 'accent' }],
            [{ sensitivity: 'case' }, { strength: 'primary', sensitivity: 'base' }],
            [{ sensitivity: 'variant' }, { strength: 'tertiary', sensitivity: 'variant' }],
            [{ strength: 'identical', caseFirst: 'upper', numeric: true }, { strength: 'identical', caseFirst: 'upper', numeric: true }],
            [{ caseFirst: 'false', alternate: 'shifted' }, { caseFirst: 'off', ignorePunctuation: true }],
            [{ levels: 2 }, { strength: 'secondary' }],
        ];
        for (const [options, expected] of cases) {
            const resolved = (await Collator.create(options)).resolvedOptions();
            assert.equal(resolved.locale, 'ur');
            for (const [name, value] of Object.entries(expected)) assert.equal(resolved[name], value, `${JSON.stringify(options)} ${name}`);
        }
        // Intl's base sensitivity: marks and look-alike letters alike, as Intl.Collator('ur') leaves marks.
        const base = await Collator.create({ sensitivity: 'base' });
        const intl = new Intl.Collator('ur', { sensitivity: 'base' });
        assert.equal(base.compare('کم', 'کَم'), 0);
        assert.equal(intl.compare('کم', 'کَم'), 0);
        assert.equal(base.compare('کتاب', 'كتاب'), 0);
    });

    it('bounds hold the keys of the words that start with the prefix', async () => {
        const primary = await Collator.create({ strength: 'primary' });
        const { lower, upper } = primary.bounds('بھ');
        const inside = (word) => compareBytes(lower, primary.key(word)) <= 0 && compareBytes(primary.key(word), upper) < 0;
        assert.deepEqual(['بھ', 'بھائی', 'بھّا', 'بہار', 'بات', 'پھل', ''].filter(inside), ['بھ', 'بھائی', 'بھّا']);
        const tertiary = await Collator.create();
        assert.deepEqual(tertiary.bounds('', 'primary'), { lower: new Uint8Array(), upper: new Uint8Array([0xff, 0xff]) });
        assert.throws(() => tertiary.bounds('ب', 'quinary'), RangeError);
    });

    it('the version names the engine of the npm package and changes with every option', async () => {
        const engine = readFileSync(join(root, 'CMakeLists.txt'), 'utf8').match(/project\(Tartivo VERSION ([0-9.]+)/)[1];
        assert.equal(JSON.parse(readFileSync(join(site, 'package.json'), 'utf8')).version, engine);
        const made = [{}, { levels: 2 }, { numeric: true }, { ignorePunctuation: true }, { table: readFileSync(swappedTable()) },
            { strength: 'identical' }, { caseFirst: 'upper' }, { strength: 'quaternary', alternate: 'shifted' }];
        const versions = await Promise.all(made.map(async (options) => (await Collator.create(options)).version));
        for (const version of versions) assert.ok(version.startsWith(engine), version);
        assert.equal(new Set(versions.slice(0, 1).concat(versions.slice(4, 5))).size, 2, 'another table, another version');
        assert.equal(new Set(versions).size, made.length, 'every option, another version');
    });
});

// The strength table shared with the C++, Python and SQLite tests.
describe('the strength table', () => {
    const strengths = ['primary', 'secondary', 'tertiary', 'identical'];
    const rows = readFileSync(join(root, 'tests', 'data', 'strength-pairs.tsv'), 'utf8').split('\n')
        .filter((line) => line !== '' && !line.startsWith('#')).map((line) => line.split('\t'));
    // The table's options text as Collator.create's options.
    const optionsOf = (text) => Object.fromEntries(text === '-' ? [] : text.split(' ').map((word) => {
        if (word === 'shifted') return ['alternate', 'shifted'];
        if (word === 'numeric') return ['numeric', true];
        const [name, value] = word.split('=');
        return [{ case_first: 'caseFirst' }[name] ?? name, value];
    }));
    const signOf = (order) => (order < 0 ? '<' : order > 0 ? '>' : '=');
    for (const [a, b, options, ...rest] of rows) {
        const what = rest.pop();
        it(`${a} ${b} ${options}: ${what}`, async () => {
            for (const [k, strength] of strengths.entries()) {
                const collator = await Collator.create({ ...optionsOf(options), strength });
                assert.equal(signOf(collator.compare(a, b)), rest[k], strength);
                assert.equal(signOf(compareBytes(collator.key(a), collator.key(b))), rest[k], strength);
                assert.deepEqual(collator.sort([b, a]), rest[k] === '<' ? [a, b] : [b, a], strength);
            }
        });
    }
});
