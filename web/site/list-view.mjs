// The sorted list: the result's pieces as the worker sent them, of which only the rows in
// view become elements, so that millions of rows scroll as freely as ten.
const utf16 = new TextDecoder('utf-16le');
const urduNumber = new Intl.NumberFormat('ur');

export class ListView {
    #list;
    #rows;
    #pieces = [];
    #count = 0;
    #kind = 'lines';
    #rowHeight = 0;
    #pending = false;

    constructor(list) {
        this.#list = list;
        this.#rows = list.querySelector('.rows');
        list.addEventListener('scroll', () => this.#schedule(), { passive: true });
        new ResizeObserver(() => this.#schedule()).observe(list);
    }

    get count() {
        return this.#count;
    }

    // kind: 'lines', 'table' (TAB-separated cells) or 'counts' (a value, a TAB, its count).
    show(pieces, count, kind) {
        this.#pieces = pieces;
        this.#count = count;
        this.#kind = kind;
        this.#list.scrollTop = 0;
        this.#paint();
    }

    // More pieces of the same result, as the worker writes them.
    add(pieces) {
        this.#pieces.push(...pieces);
        this.#schedule();
    }

    // Row i's text, without its line feed; empty while its piece is still coming.
    text(i) {
        let low = 0;
        let high = this.#pieces.length - 1;
        while (low < high) {
            const middle = (low + high + 1) >> 1;
            if (this.#pieces[middle].first <= i) low = middle;
            else high = middle - 1;
        }
        const piece = this.#pieces[low];
        const k = i - (piece?.first ?? 0);
        if (!piece || k >= piece.starts.length - 1) return '';
        return utf16.decode(piece.units.subarray(piece.starts[k], piece.starts[k + 1] - 1));
    }

    #schedule() {
        if (!this.#pending) {
            this.#pending = true;
            requestAnimationFrame(() => this.#paint());
        }
    }

    #paint() {
        this.#pending = false;
        const list = this.#list;
        this.#rowHeight ||= parseFloat(getComputedStyle(list).getPropertyValue('--row')) *
            parseFloat(getComputedStyle(document.documentElement).fontSize) || 40;
        const height = this.#rowHeight;
        this.#rows.style.height = `${this.#count * height}px`;
        const first = Math.max(0, Math.floor(list.scrollTop / height) - 5);
        const last = Math.min(this.#count, Math.ceil((list.scrollTop + list.clientHeight) / height) + 5);
        const fragment = document.createDocumentFragment();
        for (let i = first; i < last; i++) {
            const row = document.createElement('div');
            row.className = 'row';
            row.setAttribute('role', 'listitem');
            row.setAttribute('aria-posinset', i + 1);
            row.setAttribute('aria-setsize', this.#count);
            row.style.top = `${i * height}px`;
            const text = this.text(i);
            if (this.#kind === 'lines') {
                row.textContent = text;
            } else if (this.#kind === 'counts') {
                const tab = text.lastIndexOf('\t');
                const word = document.createElement('span');
                word.className = 'word';
                word.textContent = text.slice(0, tab);
                const times = document.createElement('span');
                times.className = 'times';
                times.textContent = urduNumber.format(Number(text.slice(tab + 1)));
                row.append(word, times);
            } else {
                row.classList.add('cells');
                for (const field of text.split('\t')) {
                    const cell = document.createElement('span');
                    cell.textContent = field;
                    row.append(cell);
                }
            }
            fragment.append(row);
        }
        this.#rows.replaceChildren(fragment);
    }
}
