// What the callers of a WebAssembly core need: the core loaded, collators made from checked
// options, heap room, and the core's errors. Two cores share this: the module's
// (tartivo-core) and the page's (page-core).

// Loads a core, emscripten's factory `load` with its wasm `wasmFile` beside this file, once
// per JavaScript realm: the returned function gives the one core each time.
export function coreLoader(load, wasmFile) {
    let loading = null;
    return () => {
        loading ??= (async () => {
            const settings = {};
            if (typeof window === 'undefined' && typeof process === 'object' && process.versions?.node) {
                const { readFile } = await import('node:fs/promises');
                settings.wasmBinary = await readFile(new URL(wasmFile, import.meta.url));
            }
            return load(settings);
        })();
        // A failed load (the network gone, say) is tried again by the next call.
        loading.catch(() => {
            loading = null;
        });
        return loading;
    };
}

// The kinds of failure the core reports (web/core/Guarded.h).
export const errorKinds = ['none', 'table', 'memory', 'unclosed-quote', 'other'];

export function cString(core, start) {
    const bytes = core.HEAPU8;
    let end = start;
    while (bytes[end] !== 0) end++;
    return new TextDecoder().decode(bytes.subarray(start, end));
}

// The core's last failure as an Error whose `kind` names it.
export function coreError(core) {
    const error = new Error(`Tartivo: ${cString(core, core._tartivo_last_error())}`);
    error.kind = errorKinds[core._tartivo_last_error_kind()] ?? 'other';
    return error;
}

// Heap room, freed by the caller; an Error rather than a null pointer when the heap is full.
export function allocate(core, bytes) {
    const pointer = core._malloc(Math.max(bytes, 1));
    if (pointer === 0) {
        const error = new Error('Tartivo: out of memory');
        error.kind = 'memory';
        throw error;
    }
    return pointer;
}

function tableBytes(table) {
    if (table === undefined || table === null) return null;
    if (typeof table === 'string') return new TextEncoder().encode(table);
    if (table instanceof ArrayBuffer) return new Uint8Array(table);
    if (ArrayBuffer.isView(table))
        return new Uint8Array(table.buffer, table.byteOffset, table.byteLength);
    throw new TypeError('Tartivo: table must be the text or the bytes of a table file');
}

const knownOptions = new Set(['table', 'strength', 'caseFirst', 'alternate', 'numeric', 'sensitivity',
    'ignorePunctuation', 'levels']);
const strengths = ['primary', 'secondary', 'tertiary', 'quaternary', 'identical'];
// Intl's sensitivity: Urdu has no case, so 'case' is 'base'.
const sensitivities = { base: 'primary', accent: 'secondary', case: 'primary', variant: 'tertiary' };
const casesFirst = ['off', 'lower', 'upper'];

function named(options, option, names, fallback) {
    const value = options[option] ?? fallback;
    if (!names.includes(value)) throw new RangeError(`Tartivo: ${option} must be "${names.join('", "')}"`);
    return value;
}

function flag(options, option) {
    const value = options[option];
    if (value !== undefined && typeof value !== 'boolean') throw new TypeError(`Tartivo: ${option} must be true or false`);
    return value;
}

function strengthOf(options) {
    const given = ['strength', 'sensitivity', 'levels'].filter((name) => options[name] !== undefined);
    if (given.length > 1) throw new TypeError(`Tartivo: give one of ${given.join(', ')}, not both`);
    if (options.sensitivity !== undefined) return sensitivities[named(options, 'sensitivity', Object.keys(sensitivities))];
    const levels = options.levels;
    if (levels === undefined) return named(options, 'strength', strengths, 'tertiary');
    if (!Number.isInteger(levels) || levels < 1 || levels > 3) throw new RangeError('Tartivo: levels must be 1, 2 or 3');
    return strengths[levels - 1];
}

function alternateOf(options) {
    const ignore = flag(options, 'ignorePunctuation');
    const alternate = named(options, 'alternate', ['non-ignorable', 'shifted'], ignore ? 'shifted' : 'non-ignorable');
    if (ignore !== undefined && ignore !== (alternate === 'shifted'))
        throw new TypeError('Tartivo: alternate and ignorePunctuation disagree');
    return alternate;
}

// Checks the options of Collator.create and makes a collator in the core that loadCore
// gives: the core, the collator's pointer and the options as taken. Throws as
// Collator.create documents.
export async function createCollator(loadCore, options = {}) {
    if (options === null || typeof options !== 'object')
        throw new TypeError('Tartivo: the options must be an object');
    for (const name of Object.keys(options))
        if (!knownOptions.has(name)) throw new TypeError(`Tartivo: unknown option "${name}"`);
    const strength = strengthOf(options);
    const alternate = alternateOf(options);
    // Intl spells off "false".
    const caseFirst = options.caseFirst === 'false' ? 'off' : named(options, 'caseFirst', casesFirst, 'off');
    const numeric = flag(options, 'numeric') ?? false;
    const bytes = tableBytes(options.table);
    const core = await loadCore();
    const made = (room, size) => core._tartivo_collator_new(room, size, strengths.indexOf(strength) + 1,
        numeric, alternate === 'shifted', casesFirst.indexOf(caseFirst));
    let pointer;
    if (bytes === null) {
        pointer = made(0, 0);
    } else {
        const room = allocate(core, bytes.length);
        try {
            core.HEAPU8.set(bytes, room);
            pointer = made(room, bytes.length);
        } finally {
            core._free(room);
        }
    }
    if (pointer === 0) throw coreError(core);
    return { core, pointer, strength, caseFirst, alternate, numeric };
}
