/** Options of Collator.create. */
export interface CollatorOptions {
    /** The text or the bytes of a collation table file; the shipped table when absent. */
    table?: string | ArrayBuffer | ArrayBufferView | null;
    /** Comparison levels: 1 letters, 2 and marks, 3 and letter variants (the default). */
    levels?: 1 | 2 | 3;
    /** Digit runs compare by their value, so 9 sorts before 10 (false by default). */
    numeric?: boolean;
    /** Punctuation and symbols count for nothing (false by default). */
    ignorePunctuation?: boolean;
}

/** Options of Collator.find and Collator.findAll. */
export interface SearchOptions {
    /** Only matches with no letter, mark, digit or _ right before or after them (false by default). */
    wholeWord?: boolean;
    /** Latin letters match whatever their case, at any level (false by default). */
    ignoreCase?: boolean;
}

/** Where a match lies: text.slice(start, end), in UTF-16 indices. */
export interface Match {
    start: number;
    end: number;
}

/** Urdu words in Urdu dictionary order, by the engine of tartivo-sort compiled to WebAssembly. */
export declare class Collator {
    private constructor();
    /** A collator; rejects with an Error when the table is not a collation table. */
    static create(options?: CollatorOptions): Promise<Collator>;
    /** The comparison levels the collator was made with. */
    readonly levels: 1 | 2 | 3;
    /** Whether digit runs compare by their value. */
    readonly numeric: boolean;
    /** Whether punctuation and symbols count for nothing. */
    readonly ignorePunctuation: boolean;
    /** Names the order (engine, table, options): keys stored under one version are invalid under another. */
    readonly version: string;
    /** A new array with the words in dictionary order. No word may hold a line feed or a lone surrogate (RangeError). */
    sort(words: readonly string[]): string[];
    /** The word's sort key: keys compare as unsigned bytes in the sort's order. */
    key(word: string): Uint8Array;
    /** The first match of pattern in text at the collator's levels (1: whatever the diacritics, look-alikes, ZWNJ or presentation forms), or null. */
    find(text: string, pattern: string, options?: SearchOptions): Match | null;
    /** Every match of pattern in text, left to right, none overlapping the one before. */
    findAll(text: string, pattern: string, options?: SearchOptions): Match[];
    /** Negative, zero or positive as a sorts before, with or after b; bound, so words.sort(collator.compare) works. */
    readonly compare: (a: string, b: string) => number;
}
