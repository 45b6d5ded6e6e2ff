// The page's worker: reads files, holds the text in the WebAssembly core, sorts, counts and
// searches it there, and hands the page its result in pieces, so that the page itself never
// waits on a large text. The page ends a piece of work by ending this worker (Cancel).
import loadPageCore from './page-core.mjs';
import { allocate, coreError, coreLoader, createCollator } from './tartivo-wasm.mjs';

const loadCore = coreLoader(loadPageCore, './page-core.wasm');

const pieceUnits = 1 << 20;
const firstPieceUnits = 1 << 14;
const formats = { lines: 0, tsv: 1, csv: 2 };

// What the worker holds, each item with the request parts it was made from.
let collator = null; // { core, pointer, made: JSON of its options }
let source = null; // { id, text }
let document = null; // { pointer, made, format, columns }
let sorted = null; // { made, rows }
let searched = null; // { made, shown }
let savedUrl = null;

class PageError extends Error {
    constructor(kind, detail) {
        super(detail);
        this.kind = kind;
    }
}

function progress(id, stage, fraction) {
    postMessage({ type: 'progress', id, stage, fraction });
}

// UTF-8, or UTF-16 with its byte-order mark; anything else is refused.
function decodeText(bytes) {
    const form = bytes[0] === 0xff && bytes[1] === 0xfe ? 'utf-16le'
        : bytes[0] === 0xfe && bytes[1] === 0xff ? 'utf-16be' : 'utf-8';
    try {
        return new TextDecoder(form, { fatal: true }).decode(bytes);
    } catch (error) {
        throw new PageError('encoding', `${form}: ${error.message}`);
    }
}

async function readFile(id, file) {
    const bytes = new Uint8Array(file.size);
    let done = 0;
    const reader = file.stream().getReader();
    for (;;) {
        const { value, done: finished } = await reader.read();
        if (finished) break;
        bytes.set(value, done);
        done += value.length;
        progress(id, 'read', done / Math.max(file.size, 1));
    }
    return decodeText(bytes.subarray(0, done));
}

// The first lines of a text, for the input box, and how many lines it has.
function preview(text, lines) {
    let end = 0;
    for (let k = 0; k < lines && end !== -1; k++) end = text.indexOf('\n', end + 1);
    let count = 0;
    for (let at = text.indexOf('\n'); at !== -1; at = text.indexOf('\n', at + 1)) count++;
    if (text !== '' && !text.endsWith('\n')) count++;
    const head = end === -1 ? text : text.slice(0, end + 1);
    return { head, lines: count, shown: Math.min(lines, count) };
}

// A table's format from its first lines: TABs make TSV, commas in like numbers CSV.
function detectFormat(text) {
    const lines = text.slice(0, 4096).split('\n', 3).filter((line) => line !== '');
    if (lines.length === 0) return 'lines';
    if (lines[0].includes('\t')) return 'tsv';
    const commas = (line) => line.replace(/"[^"]*"/g, '').split(',').length - 1;
    if (commas(lines[0]) > 0 && lines.every((line) => commas(line) === commas(lines[0]))) return 'csv';
    return 'lines';
}

// The names of a table's columns: the header's fields, or as many numbers as the first row has.
function columnNames(core, pointer, format, header, text) {
    if (format === 'lines') return [];
    if (header) {
        const length = core._tartivo_document_header(pointer, 0);
        if (length < 0) throw coreError(core);
        const start = core._tartivo_piece_units() >>> 1;
        return new TextDecoder('utf-16le').decode(core.HEAPU16.subarray(start, start + length)).split('\t');
    }
    const first = text.slice(0, text.indexOf('\n') === -1 ? text.length : text.indexOf('\n'));
    const fields = format === 'tsv' ? first.split('\t') : first.replace(/"[^"]*"/g, '').split(',');
    return fields.map(() => null);
}

async function ensureCollator(request) {
    const made = JSON.stringify({ ...request.options, table: request.tableId });
    if (collator?.made === made) return false;
    if (collator) collator.core._tartivo_collator_delete(collator.pointer);
    collator = null;
    const made1 = await createCollator(loadCore, { ...request.options, table: request.table ?? undefined });
    collator = { core: made1.core, pointer: made1.pointer, made };
    return true;
}

async function ensureSource(id, request) {
    if (source?.id === request.source.id) return false;
    source = null;
    const text = request.source.file ? await readFile(id, request.source.file) : request.source.text;
    source = { id: request.source.id, text };
    if (request.source.file) postMessage({ type: 'opened', id, ...preview(text, 100) });
    return true;
}

function ensureDocument(request) {
    const format = request.format === 'auto' ? detectFormat(source.text) : request.format;
    const header = format !== 'lines' && request.header;
    const made = `${source.id}/${format}/${header}`;
    if (document?.made === made) return false;
    const core = collator.core;
    if (document) core._tartivo_document_delete(document.pointer);
    document = null;
    const text = source.text;
    // The document takes this room over, and frees it.
    const room = allocate(core, text.length * 2);
    const units = core.HEAPU16;
    let at = room >>> 1;
    for (let i = 0; i < text.length; i++) units[at++] = text.charCodeAt(i);
    const pointer = core._tartivo_document_new(room, text.length, formats[format], header);
    if (pointer === 0) throw coreError(core);
    document = { pointer, made, format, columns: columnNames(core, pointer, format, header, text) };
    return true;
}

// Reads the result out of the core in pieces of whole rows: { first, units, starts }. The
// first piece is small, as the list paints from it.
function* pieces(form, total) {
    const core = collator.core;
    for (let first = 0; first < total;) {
        const count = core._tartivo_document_write(document.pointer, first, form, first === 0 ? firstPieceUnits : pieceUnits);
        if (count < 0) throw coreError(core);
        const starts = core.HEAPU32.slice(core._tartivo_piece_starts() >>> 2, (core._tartivo_piece_starts() >>> 2) + count + 1);
        const start = core._tartivo_piece_units() >>> 1;
        const units = core.HEAPU16.slice(start, start + starts[count]);
        yield { first, units, starts };
        first += count;
    }
}

async function sortRequest(request) {
    const { id } = request;
    const newCollator = await ensureCollator(request);
    await ensureSource(id, request);
    progress(id, 'sort');
    const newDocument = ensureDocument(request);
    const core = collator.core;
    const column = document.format === 'lines' ? 0 : Math.min(request.column, Math.max(document.columns.length - 1, 0));
    const sortMade = `${column}/${request.unique}/${request.counts}/${request.byCount}`;
    if (newCollator || newDocument || sorted?.made !== sortMade) {
        sorted = null;
        searched = null;
        const rows = core._tartivo_document_sort(document.pointer, collator.pointer, column,
            request.unique, request.counts, request.byCount);
        if (rows < 0) throw coreError(core);
        sorted = { made: sortMade, rows };
    }
    if (searched?.made !== request.query) {
        const query = request.query;
        const room = allocate(core, query.length * 2);
        let shown;
        try {
            for (let i = 0; i < query.length; i++) core.HEAPU16[(room >>> 1) + i] = query.charCodeAt(i);
            shown = core._tartivo_document_search(document.pointer, collator.pointer, room, query.length);
        } finally {
            core._free(room);
        }
        if (shown < 0) throw coreError(core);
        searched = { made: request.query, shown };
    }
    // The first piece goes at once, so that the list paints while the rest is written.
    const parts = [];
    let sent = false;
    const transfers = (list) => list.flatMap((piece) => [piece.units.buffer, piece.starts.buffer]);
    for (const piece of pieces(0, searched.shown)) {
        parts.push(piece);
        if (!sent) {
            sent = true;
            postMessage({
                type: 'result', id, format: document.format, columns: document.columns, column, rows: sorted.rows,
                shown: searched.shown, inputRows: core._tartivo_document_rows(document.pointer), pieces: parts.splice(0),
            }, transfers([piece]));
        }
        progress(id, 'write', (piece.first + piece.starts.length - 1) / searched.shown);
    }
    if (!sent) {
        postMessage({ type: 'result', id, format: document.format, columns: document.columns, column, rows: sorted.rows,
            shown: 0, inputRows: core._tartivo_document_rows(document.pointer), pieces: [] });
    }
    postMessage({ type: 'rest', id, pieces: parts }, transfers(parts));
}

// A large text cut into rows as soon as it comes, before Sort is pressed; quietly, as
// the sort that follows reports what goes wrong.
async function prepareRequest(request) {
    await ensureCollator(request);
    await ensureSource(request.id, request);
    ensureDocument(request);
}

// The whole result as the saved file: a Blob of UTF-8 pieces, the header first.
function saveRequest({ id }) {
    const core = collator.core;
    const encoder = new TextEncoder();
    const utf16 = new TextDecoder('utf-16le');
    const parts = [];
    const length = core._tartivo_document_header(document.pointer, 1);
    if (length > 0) {
        const start = core._tartivo_piece_units() >>> 1;
        parts.push(encoder.encode(`${utf16.decode(core.HEAPU16.subarray(start, start + length))}\n`));
    }
    for (const piece of pieces(1, sorted.rows)) parts.push(encoder.encode(utf16.decode(piece.units)));
    // Made here, with its URL, a Blob of many megabytes costs the page nothing to take; the
    // URL of the one before is let go.
    const file = new Blob(parts, { type: 'text/plain;charset=utf-8' });
    if (savedUrl) URL.revokeObjectURL(savedUrl);
    savedUrl = URL.createObjectURL(file);
    postMessage({ type: 'saved', id, file, url: savedUrl });
}

async function handle(request) {
    try {
        if (request.type === 'sort') await sortRequest(request);
        else if (request.type === 'save') saveRequest(request);
        else if (request.type === 'prepare') await prepareRequest(request);
        else if (request.type === 'warm') {
            await ensureCollator(request);
            postMessage({ type: 'warmed', id: request.id });
        }
    } catch (error) {
        postMessage({ type: 'failed', id: request.id, kind: error.kind ?? 'other', detail: String(error.message ?? error) });
    }
}

// One request at a time, in the order sent: a request's awaits must not let the next in.
let queue = Promise.resolve();
onmessage = ({ data }) => {
    queue = queue.then(() => handle(data));
};
