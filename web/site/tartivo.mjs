// Tartivo for JavaScript: Urdu words in Urdu dictionary order, sorted by the same engine as
// tartivo-sort and the desktop dialog, compiled to WebAssembly. Works in browsers and Node.
import loadTartivoCore from './tartivo-core.mjs';
import { allocate, coreError, coreLoader, createCollator, cString } from './tartivo-wasm.mjs';

const loadCore = coreLoader(loadTartivoCore, './tartivo-core.wasm');

// Copies a string's UTF-16 code units into the heap at a 2-byte aligned address.
function writeUnits(core, text, pointer) {
    const units = core.HEAPU16;
    let at = pointer >>> 1;
    for (let i = 0; i < text.length; i++) units[at++] = text.charCodeAt(i);
}

// A word is a string of whole characters: a lone surrogate is refused, as Python refuses it.
function checkWord(word, what) {
    if (typeof word !== 'string')
        throw new TypeError(`Tartivo: ${what} must be a string, not ${word === null ? 'null' : typeof word}`);
    if (!word.isWellFormed()) throw new RangeError(`Tartivo: ${what} holds a lone surrogate`);
}

const creating = Symbol('creating');
const strengths = ['primary', 'secondary', 'tertiary', 'quaternary', 'identical'];
const collators = new FinalizationRegistry(({ core, pointer }) => core._tartivo_collator_delete(pointer));

export class Collator {
    #core;
    #pointer;
    #options;
    #compare;

    constructor(token, made) {
        if (token !== creating) throw new TypeError('Tartivo: use await Collator.create(options)');
        const { core, pointer, ...options } = made;
        this.#core = core;
        this.#pointer = pointer;
        this.#options = options;
        collators.register(this, { core, pointer });
    }

    // options: table (a table file's text or bytes), strength, caseFirst, alternate, numeric,
    // Intl's sensitivity and ignorePunctuation, the older levels (docs/web.md).
    static async create(options = {}) {
        return new Collator(creating, await createCollator(loadCore, options));
    }

    // The options as taken, with Intl.Collator's names beside them.
    resolvedOptions() {
        const { strength, caseFirst, alternate, numeric } = this.#options;
        const sensitivity = { primary: 'base', secondary: 'accent' }[strength] ?? 'variant';
        return { locale: 'ur', usage: 'sort', strength, sensitivity, caseFirst, alternate,
            ignorePunctuation: alternate === 'shifted', numeric, version: this.version };
    }

    get strength() {
        return this.#options.strength;
    }

    // The older name: 1 to 3.
    get levels() {
        return Math.min(strengths.indexOf(this.#options.strength) + 1, 3);
    }

    get numeric() {
        return this.#options.numeric;
    }

    get ignorePunctuation() {
        return this.#options.alternate === 'shifted';
    }

    // Names the order (engine, table and options): keys stored under one version are
    // invalid under another.
    get version() {
        return cString(this.#core, this.#core._tartivo_collator_version(this.#pointer));
    }

    // A new array with the words in dictionary order. A word is one line, so none may hold
    // a line feed.
    sort(words) {
        if (!Array.isArray(words)) throw new TypeError('Tartivo: sort() takes an array of strings');
        const count = words.length;
        let units = 0;
        for (let i = 0; i < count; i++) {
            const word = words[i];
            if (typeof word !== 'string' || !word.isWellFormed()) checkWord(word, `word ${i}`);
            units += word.length + 1;
        }
        if (count === 0) return [];
        const core = this.#core;
        const text = allocate(core, units * 2);
        let order = 0;
        try {
            order = allocate(core, count * 4);
            // The words joined, each ended by a line feed, as the core cuts a text; copied
            // word by word, as joining them into one string first costs several times more.
            const heap = core.HEAPU16;
            let at = text >>> 1;
            for (let i = 0; i < count; i++) {
                const word = words[i];
                for (let j = 0; j < word.length; j++) heap[at++] = word.charCodeAt(j);
                heap[at++] = 10;
            }
            const sorted = core._tartivo_sort(this.#pointer, text, units, order, count);
            if (sorted < 0) throw coreError(core);
            if (sorted !== count) {
                const culprit = words.findIndex((word) => word.includes('\n'));
                throw new RangeError(`Tartivo: word ${culprit} holds a line feed; a word is one line`);
            }
            const indexes = core.HEAPU32.subarray(order >>> 2, (order >>> 2) + count);
            const result = new Array(count);
            for (let k = 0; k < count; k++) result[k] = words[indexes[k]];
            return result;
        } finally {
            core._free(text);
            if (order !== 0) core._free(order);
        }
    }

    // The word's sort key: its bytes compare as compare() orders the words (at the identical
    // strength the key ends with the word's code units).
    key(word) {
        checkWord(word, 'the word');
        const core = this.#core;
        const room = allocate(core, word.length * 2);
        try {
            writeUnits(core, word, room);
            const length = core._tartivo_key(this.#pointer, room, word.length);
            if (length < 0) throw coreError(core);
            const start = core._tartivo_key_bytes(this.#pointer);
            return core.HEAPU8.slice(start, start + length);
        } finally {
            core._free(room);
        }
    }

    // { lower, upper }: the key of every word that starts with `prefix` at `strength` lies
    // in lower <= key < upper.
    bounds(prefix, strength = this.#options.strength) {
        checkWord(prefix, 'the prefix');
        const level = strengths.indexOf(strength) + 1;
        if (level === 0) throw new RangeError(`Tartivo: strength must be "${strengths.join('", "')}"`);
        const core = this.#core;
        // The lower key's length, then the prefix's units.
        const room = allocate(core, 4 + prefix.length * 2);
        try {
            writeUnits(core, prefix, room + 4);
            const length = core._tartivo_bounds(this.#pointer, room + 4, prefix.length, level, room);
            if (length < 0) throw coreError(core);
            const lowerLength = core.HEAPU32[room >>> 2];
            const start = core._tartivo_key_bytes(this.#pointer);
            return { lower: core.HEAPU8.slice(start, start + lowerLength),
                upper: core.HEAPU8.slice(start + lowerLength, start + length) };
        } finally {
            core._free(room);
        }
    }

    // The first match of pattern in text at the collator's strength, as { start, end } UTF-16
    // indices (text.slice(start, end) is what matched), or null. At primary a word is found
    // whatever its diacritics, look-alike letters, ZWNJ or presentation forms; a match never
    // splits a contraction. options.wholeWord: no letter, mark, digit or _ right before or
    // after it; options.ignoreCase: Latin letters match in any case.
    find(text, pattern, options = {}) {
        return this.#search(text, pattern, options, false)[0] ?? null;
    }

    // Every match, left to right, none overlapping the one before (see find).
    findAll(text, pattern, options = {}) {
        return this.#search(text, pattern, options, true);
    }

    #search(text, pattern, options, all) {
        checkWord(text, 'the text');
        checkWord(pattern, 'the pattern');
        const { wholeWord = false, ignoreCase = false } = options ?? {};
        if (typeof wholeWord !== 'boolean' || typeof ignoreCase !== 'boolean')
            throw new TypeError('Tartivo: wholeWord and ignoreCase must be true or false');
        const core = this.#core;
        const room = allocate(core, (text.length + pattern.length) * 2);
        try {
            writeUnits(core, text, room);
            writeUnits(core, pattern, room + text.length * 2);
            const count = core._tartivo_find(this.#pointer, room, text.length, room + text.length * 2,
                pattern.length, wholeWord ? 1 : 0, ignoreCase ? 1 : 0, all ? 1 : 0);
            if (count < 0) throw coreError(core);
            const at = core._tartivo_matches(this.#pointer) >>> 2;
            const spans = core.HEAPU32.subarray(at, at + count * 2);
            const matches = new Array(count);
            for (let k = 0; k < count; k++) matches[k] = { start: spans[2 * k], end: spans[2 * k + 1] };
            return matches;
        } finally {
            core._free(room);
        }
    }

    // Negative, zero or positive as a sorts before, with or after b: zero when they are
    // alike at the collator's strength. Bound to its collator,
    // as Intl.Collator's is, so that words.sort(collator.compare) works.
    get compare() {
        this.#compare ??= (a, b) => this.#compareWords(a, b);
        return this.#compare;
    }

    #compareWords(a, b) {
        checkWord(a, 'the first word');
        checkWord(b, 'the second word');
        const core = this.#core;
        const room = allocate(core, (a.length + b.length) * 2);
        try {
            writeUnits(core, a, room);
            writeUnits(core, b, room + a.length * 2);
            const result = core._tartivo_compare(this.#pointer, room, a.length, room + a.length * 2, b.length);
            if (result === -2) throw coreError(core);
            return result;
        } finally {
            core._free(room);
        }
    }
}
