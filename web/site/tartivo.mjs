// Tartivo for JavaScript: Urdu words in Urdu dictionary order, sorted by the same engine as
// tartivo-sort and the desktop dialog, compiled to WebAssembly. Works in browsers and Node.
import loadTartivoCore from './tartivo-core.mjs';

let corePromise = null;

// The module is instantiated once and shared by every collator.
function loadCore() {
    corePromise ??= (async () => {
        const settings = {};
        if (typeof window === 'undefined' && typeof process === 'object' && process.versions?.node) {
            const { readFile } = await import('node:fs/promises');
            settings.wasmBinary = await readFile(new URL('./tartivo-core.wasm', import.meta.url));
        }
        return loadTartivoCore(settings);
    })();
    // A failed load (the network gone, say) is tried again by the next create().
    corePromise.catch(() => {
        corePromise = null;
    });
    return corePromise;
}

function lastError(core) {
    const start = core._tartivo_last_error();
    const bytes = core.HEAPU8;
    let end = start;
    while (bytes[end] !== 0) end++;
    return new TextDecoder().decode(bytes.subarray(start, end));
}

// Heap room, freed by the caller; an Error rather than a null pointer when the heap is full.
function allocate(core, bytes) {
    const pointer = core._malloc(Math.max(bytes, 1));
    if (pointer === 0) throw new Error('Tartivo: out of memory');
    return pointer;
}

// Copies a string's UTF-16 code units into the heap at a 2-byte aligned address.
function writeUnits(core, text, pointer) {
    const units = core.HEAPU16;
    let at = pointer >>> 1;
    for (let i = 0; i < text.length; i++) units[at++] = text.charCodeAt(i);
}

function tableBytes(table) {
    if (table === undefined || table === null) return null;
    if (typeof table === 'string') return new TextEncoder().encode(table);
    if (table instanceof ArrayBuffer) return new Uint8Array(table);
    if (ArrayBuffer.isView(table))
        return new Uint8Array(table.buffer, table.byteOffset, table.byteLength);
    throw new TypeError('Tartivo: table must be the text or the bytes of a table file');
}

function checkWord(word, what) {
    if (typeof word !== 'string')
        throw new TypeError(`Tartivo: ${what} must be a string, not ${word === null ? 'null' : typeof word}`);
}

const knownOptions = new Set(['table', 'levels', 'numeric']);
const creating = Symbol('creating');
const collators = new FinalizationRegistry(({ core, pointer }) => core._tartivo_collator_delete(pointer));

export class Collator {
    #core;
    #pointer;
    #levels;
    #numeric;

    constructor(token, core, pointer, levels, numeric) {
        if (token !== creating) throw new TypeError('Tartivo: use await Collator.create(options)');
        this.#core = core;
        this.#pointer = pointer;
        this.#levels = levels;
        this.#numeric = numeric;
        collators.register(this, { core, pointer });
    }

    // options.table: the text or bytes of a table file (the shipped table when absent);
    // options.levels: 1, 2 or 3 comparison levels (3 when absent); options.numeric: digit
    // runs compare by their value (false when absent).
    static async create(options = {}) {
        if (options === null || typeof options !== 'object')
            throw new TypeError('Tartivo: the options must be an object');
        for (const name of Object.keys(options))
            if (!knownOptions.has(name)) throw new TypeError(`Tartivo: unknown option "${name}"`);
        const levels = options.levels ?? 3;
        if (!Number.isInteger(levels) || levels < 1 || levels > 3)
            throw new RangeError('Tartivo: levels must be 1, 2 or 3');
        const numeric = options.numeric ?? false;
        if (typeof numeric !== 'boolean') throw new TypeError('Tartivo: numeric must be true or false');
        const bytes = tableBytes(options.table);
        const core = await loadCore();
        let pointer;
        if (bytes === null) {
            pointer = core._tartivo_collator_new(0, 0, levels, numeric);
        } else {
            const room = allocate(core, bytes.length);
            try {
                core.HEAPU8.set(bytes, room);
                pointer = core._tartivo_collator_new(room, bytes.length, levels, numeric);
            } finally {
                core._free(room);
            }
        }
        if (pointer === 0) throw new Error(`Tartivo: ${lastError(core)}`);
        return new Collator(creating, core, pointer, levels, numeric);
    }

    get levels() {
        return this.#levels;
    }

    get numeric() {
        return this.#numeric;
    }

    // A new array with the words in dictionary order. A word is one line, so none may hold
    // a line feed.
    sort(words) {
        if (!Array.isArray(words)) throw new TypeError('Tartivo: sort() takes an array of strings');
        const count = words.length;
        let units = 0;
        for (let i = 0; i < count; i++) {
            const word = words[i];
            if (typeof word !== 'string') checkWord(word, `word ${i}`);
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
            if (sorted < 0) throw new Error(`Tartivo: ${lastError(core)}`);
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

    // The word's sort key: its bytes compare as the words sort, up to the length and code
    // units that break ties between words of equal keys.
    key(word) {
        checkWord(word, 'the word');
        const core = this.#core;
        const room = allocate(core, word.length * 2);
        try {
            writeUnits(core, word, room);
            const length = core._tartivo_key(this.#pointer, room, word.length);
            if (length < 0) throw new Error(`Tartivo: ${lastError(core)}`);
            const start = core._tartivo_key_bytes(this.#pointer);
            return core.HEAPU8.slice(start, start + length);
        } finally {
            core._free(room);
        }
    }

    // Negative, zero or positive as a sorts before, with or after b; usable with Array.sort.
    compare(a, b) {
        checkWord(a, 'the first word');
        checkWord(b, 'the second word');
        const core = this.#core;
        const room = allocate(core, (a.length + b.length) * 2);
        try {
            writeUnits(core, a, room);
            writeUnits(core, b, room + a.length * 2);
            const result = core._tartivo_compare(this.#pointer, room, a.length, room + a.length * 2, b.length);
            if (result === -2) throw new Error(`Tartivo: ${lastError(core)}`);
            return result;
        } finally {
            core._free(room);
        }
    }
}
