// The page: what to sort (typed, pasted or a file), how, and the sorted list. The work is
// done in page-worker.mjs, so that the page answers at once however large the text; the
// page sends it each request whole and shows the answer to the latest one.
import { ListView } from './list-view.mjs';
import { failureMessage, texts } from './page-messages.mjs';

const $ = (id) => document.getElementById(id);
const input = $('input');
const sortButton = $('sort');
const list = new ListView($('sorted'));
const busy = $('busy');
const progressBar = $('progress');
const progressText = $('progress-text');
const status = $('status');
const statusDetail = $('status-detail');
const columnChooser = $('column');
const tableHead = $('table-head');
const root = document.documentElement;

// A large paste becomes a text of its own, as a file does: the input box shows its start.
const largeText = 200_000;
const previewLines = 100; // as many as the worker shows of a file

let nextSourceId = 1;
let source = { id: nextSourceId++, kind: 'typed', name: '' };
let nextTableId = 1;
let table = { id: 0, bytes: null, name: '' };
let worker = null;
let workerSourceId = null;
let requestId = 0;
let current = null; // { id, onDone, onFail, busyTimer }
let result = null; // the latest result: { format, kind, columns, rows }
let results = 0;

function say(message, { error = false, detail = '' } = {}) {
    status.textContent = message;
    status.classList.toggle('error', error);
    statusDetail.hidden = detail === '';
    statusDetail.querySelector('code').textContent = detail;
    if (detail === '') statusDetail.open = false;
}

// ---- The worker, and one request at a time as the page sees it.

function startWorker() {
    worker = new Worker(new URL('./page-worker.mjs', import.meta.url), { type: 'module' });
    workerSourceId = null;
    worker.onmessage = ({ data }) => {
        if (!current || data.id !== current.id) return;
        if (data.type === 'progress') showProgress(data);
        else if (data.type === 'opened') current.onOpened?.(data);
        else if (data.type === 'result') current.onResult?.(data);
        else if (data.type === 'failed') finish(current.onFail, data);
        else finish(current.onDone, data);
    };
}

function finish(handler, data) {
    clearTimeout(current.busyTimer);
    busy.hidden = true;
    root.dataset.state = data.type === 'failed' ? 'failed' : 'done';
    current = null;
    handler?.(data);
}

function showProgress({ stage, fraction }) {
    progressText.textContent = texts[{ read: 'reading', sort: 'sorting', write: 'writing' }[stage]];
    if (fraction === undefined) progressBar.removeAttribute('value');
    else progressBar.value = fraction;
}

// Sends a request; what comes back goes to the handlers, unless a later request came first.
function send(request, handlers) {
    if (current) clearTimeout(current.busyTimer);
    const id = ++requestId;
    current = { id, ...handlers };
    // Progress shows only for work that takes a while.
    current.busyTimer = setTimeout(() => {
        busy.hidden = false;
    }, 400);
    root.dataset.state = 'busy';
    worker.postMessage({ ...request, id });
}

$('cancel').addEventListener('click', () => {
    if (!current) return;
    worker.terminate();
    clearTimeout(current.busyTimer);
    current = null;
    busy.hidden = true;
    root.dataset.state = 'cancelled';
    startWorker();
    say(texts.cancelled);
});

// ---- Sorting: the request made from the page's controls.

// The collator the controls ask for.
function collatorRequest() {
    return {
        options: { strength: $('strength').value, numeric: $('numeric').checked, ignorePunctuation: $('ignore-punctuation').checked },
        tableId: table.id,
        table: table.bytes,
    };
}

function sortRequest() {
    const request = {
        type: 'sort',
        ...collatorRequest(),
        source: { id: source.id },
        format: $('format').value,
        header: $('header').checked,
        column: Math.max(columnChooser.selectedIndex, 0),
        unique: $('unique').checked,
        counts: $('counts').checked,
        byCount: $('count-order').value === 'count',
        query: $('search').value.trim(),
    };
    // The text goes over once; the worker keeps it while it stays the same.
    if (workerSourceId !== source.id) {
        if (source.kind === 'file') request.source.file = source.file;
        else request.source.text = source.kind === 'typed' ? input.value : source.text;
    }
    workerSourceId = source.id;
    return request;
}

function sortNow({ onFail } = {}) {
    send(sortRequest(), {
        onOpened: showOpened,
        onResult: showResult,
        onDone: ({ pieces }) => list.add(pieces),
        onFail: (failure) => {
            workerSourceId = null;
            if (onFail) onFail(failure);
            else say(failureMessage(failure.kind, { name: source.name, detail: failure.detail }), { error: true, detail: failure.detail });
        },
    });
}

function showResult(data) {
    const kind = $('counts').checked ? 'counts' : data.format === 'lines' ? 'lines' : 'table';
    result = { format: data.format, kind, rows: data.rows };
    const isTable = data.format !== 'lines';
    for (const element of document.querySelectorAll('.table-only')) element.hidden = !isTable;
    if (isTable) {
        const names = data.columns.map((name, k) => name ?? texts.column(k));
        if ([...columnChooser.options].map((option) => option.text).join('\t') !== names.join('\t')) {
            columnChooser.replaceChildren(...names.map((name, k) => new Option(name === '' ? texts.column(k) : name, String(k))));
        }
        columnChooser.selectedIndex = data.column;
    }
    const headNames = kind === 'table' && data.columns[0] !== null ? data.columns : [];
    tableHead.hidden = headNames.length === 0;
    tableHead.replaceChildren(...headNames.map((name) => Object.assign(document.createElement('span'), { textContent: name })));
    list.show(data.pieces, data.shown, kind);
    const whole = kind === 'counts' ? texts.distinct(data.rows, data.inputRows)
        : kind === 'table' ? texts.rows(data.rows) : data.rows === 0 ? '' : texts.words(data.rows);
    $('count').textContent = data.shown === data.rows ? whole : `${whole} — ${texts.found(data.shown, data.rows)}`;
    $('save').disabled = $('copy').disabled = data.rows === 0;
    results++;
    root.dataset.results = String(results);
    say(table.bytes ? texts.ownTable(table.name) : '');
}

function showOpened({ head, lines, shown }) {
    input.value = head;
    $('source-info').textContent = texts.opened(source.name, lines, shown);
}

function resortIfShown() {
    if (result) sortNow();
}

sortButton.addEventListener('click', () => sortNow());
document.addEventListener('keydown', (event) => {
    if (event.key === 'Enter' && (event.ctrlKey || event.metaKey) && !sortButton.disabled) {
        event.preventDefault();
        sortNow();
    }
});
for (const id of ['strength', 'numeric', 'ignore-punctuation', 'unique', 'counts', 'count-order', 'format', 'header', 'column']) {
    $(id).addEventListener('change', () => {
        document.querySelector('.counts-only').hidden = !$('counts').checked;
        resortIfShown();
    });
}
let searchTimer = 0;
$('search').addEventListener('input', () => {
    clearTimeout(searchTimer);
    searchTimer = setTimeout(resortIfShown, 150);
});

// ---- What to sort: the input box, a large paste, or a file.

input.addEventListener('input', () => {
    if (source.kind !== 'typed') $('source-info').textContent = '';
    source = { id: nextSourceId++, kind: 'typed', name: '' };
});

input.addEventListener('paste', (event) => {
    const text = event.clipboardData.getData('text/plain').replace(/\r\n/g, '\n');
    if (text.length < largeText) return;
    event.preventDefault();
    source = { id: nextSourceId++, kind: 'pasted', text, name: '' };
    let end = 0;
    for (let k = 0; k < previewLines && end !== -1; k++) end = text.indexOf('\n', end + 1);
    input.value = end === -1 ? text : text.slice(0, end + 1);
    // The worker cuts it into rows now, so that Sort has only to sort.
    worker.postMessage({ ...sortRequest(), type: 'prepare', id: 0 });
    let lines = text === '' || text.endsWith('\n') ? 0 : 1;
    for (let at = text.indexOf('\n'); at !== -1; at = text.indexOf('\n', at + 1)) lines++;
    $('source-info').textContent = texts.pasted(lines);
});

function openFile(file) {
    if (!file) return;
    const before = source;
    source = { id: nextSourceId++, kind: 'file', file, name: file.name };
    sortNow({
        onFail: (failure) => {
            say(failureMessage(failure.kind, { name: file.name, detail: failure.detail }), { error: true, detail: failure.detail });
            // A file that cannot be read changes nothing.
            source = before;
        },
    });
}

$('open').addEventListener('click', () => $('open-file').click());
$('open-file').addEventListener('change', (event) => {
    openFile(event.target.files[0]);
    event.target.value = '';
});
for (const target of [input, $('sorted')]) {
    target.addEventListener('dragover', (event) => {
        event.preventDefault();
        input.classList.add('dropping');
    });
    target.addEventListener('dragleave', () => input.classList.remove('dropping'));
    target.addEventListener('drop', (event) => {
        event.preventDefault();
        input.classList.remove('dropping');
        openFile(event.dataTransfer.files[0]);
    });
}

// ---- Results out: the worker's pieces as they are, never one giant string.

function savedFile(use) {
    send({ type: 'save' }, { onDone: ({ file, url }) => use(file, url), onFail: (failure) => say(failureMessage(failure.kind, failure), { error: true, detail: failure.detail }) });
}

function savedName() {
    if (result.kind === 'counts') return 'word-counts.tsv';
    if (result.kind === 'table') return result.format === 'csv' ? 'sorted-table.csv' : 'sorted-table.tsv';
    return 'sorted-words.txt';
}

$('save').addEventListener('click', () => savedFile((file, url) => {
    const link = document.createElement('a');
    link.href = url;
    link.download = savedName();
    link.click();
}));

$('copy').addEventListener('click', () => savedFile(async (file) => {
    try {
        await navigator.clipboard.writeText(await file.text());
        say(texts.copied);
    } catch (error) {
        say(failureMessage('clipboard'), { error: true, detail: String(error) });
    }
}));

// ---- The collation table: the shipped one or the user's own.

$('own-table').addEventListener('click', () => $('table-file').click());
$('table-file').addEventListener('change', async (event) => {
    const file = event.target.files[0];
    event.target.value = '';
    if (!file) return;
    const before = table;
    table = { id: nextTableId++, bytes: new Uint8Array(await file.arrayBuffer()), name: file.name };
    const tableFailed = (failure) => {
        table = before;
        say(failureMessage(failure.kind, { name: file.name, detail: failure.detail }), { error: true, detail: failure.detail });
    };
    const done = () => {
        $('shipped-table').hidden = false;
        say(texts.ownTable(file.name));
    };
    if (!result) {
        send({ type: 'warm', ...collatorRequest() }, { onDone: done, onFail: tableFailed });
        return;
    }
    sortNow({ onFail: tableFailed });
    current.onResult = (data) => {
        showResult(data);
        done();
    };
});
$('shipped-table').addEventListener('click', () => {
    table = { id: nextTableId++, bytes: null, name: '' };
    $('shipped-table').hidden = true;
    resortIfShown();
    say('');
});

// ---- Start: the engine loaded in the worker before Sort is offered.

startWorker();
send({ type: 'warm', ...collatorRequest() }, {
    onDone: () => {
        sortButton.disabled = false;
        root.dataset.ready = 'true';
    },
    onFail: (failure) => say(failureMessage('engine'), { error: true, detail: failure.detail }),
});

if ('serviceWorker' in navigator && location.protocol !== 'file:')
    navigator.serviceWorker.register('service-worker.js').catch(() => {});
