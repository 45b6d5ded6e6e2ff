/** How finely compare tells words apart, with ICU's names. */
export type Strength = 'primary' | 'secondary' | 'tertiary' | 'quaternary' | 'identical';

/** Options of Collator.create. */
export interface CollatorOptions {
    /** The text or the bytes of a collation table file; the shipped table when absent. */
    table?: string | ArrayBuffer | ArrayBufferView | null;
    /**
     * 'primary' letters only, 'secondary' and marks, 'tertiary' and letter variants (the
     * default), 'quaternary' and punctuation when shifted, 'identical' and the text itself.
     */
    strength?: Strength;
    /** Intl.Collator's name for the strength: base, accent, case (read as base: Urdu has no case), variant (tertiary). */
    sensitivity?: 'base' | 'accent' | 'case' | 'variant';
    /** The older name of the strength: 1, 2 or 3 for primary, secondary, tertiary. */
    levels?: 1 | 2 | 3;
    /** Which case of a Latin letter sorts first ('false' is Intl's spelling of 'off'). */
    caseFirst?: 'off' | 'lower' | 'upper' | 'false';
    /** 'shifted': punctuation and symbols count only after the third level. */
    alternate?: 'non-ignorable' | 'shifted';
    /** Intl.Collator's name for alternate 'shifted'. */
    ignorePunctuation?: boolean;
    /** Digit runs compare by their value, so 9 sorts before 10 (false by default). */
    numeric?: boolean;
}

/** The options a collator was made with, and Intl.Collator's names for them. */
export interface ResolvedCollatorOptions {
    locale: 'ur';
    usage: 'sort';
    strength: Strength;
    sensitivity: 'base' | 'accent' | 'variant';
    caseFirst: 'off' | 'lower' | 'upper';
    alternate: 'non-ignorable' | 'shifted';
    ignorePunctuation: boolean;
    numeric: boolean;
    version: string;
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
    /** The options as taken, with Intl.Collator's names beside them. */
    resolvedOptions(): ResolvedCollatorOptions;
    /** The strength the collator compares at. */
    readonly strength: Strength;
    /** The levels of the strength (1 to 3): the older name. */
    readonly levels: 1 | 2 | 3;
    /** Whether digit runs compare by their value. */
    readonly numeric: boolean;
    /** Whether punctuation and symbols are shifted past the third level. */
    readonly ignorePunctuation: boolean;
    /** Names the order (engine, table, options): keys stored under one version are invalid under another. */
    readonly version: string;
    /** A new array with the words in order; words alike at the strength keep their order. No word may hold a line feed or a lone surrogate (RangeError). */
    sort(words: readonly string[]): string[];
    /** The word's sort key: keys compare as unsigned bytes as compare orders the words. */
    key(word: string): Uint8Array;
    /** Keys such that every word that starts with prefix at strength (the collator's by default) has its key in lower <= key < upper. */
    bounds(prefix: string, strength?: Strength): { lower: Uint8Array; upper: Uint8Array };
    /** The first match of pattern in text at the collator's strength (primary: whatever the diacritics, look-alikes, ZWNJ or presentation forms), or null. */
    find(text: string, pattern: string, options?: SearchOptions): Match | null;
    /** Every match of pattern in text, left to right, none overlapping the one before. */
    findAll(text: string, pattern: string, options?: SearchOptions): Match[];
    /** Negative, zero or positive as a sorts before, with or after b (zero: alike at the strength); bound, so words.sort(collator.compare) works. */
    readonly compare: (a: string, b: string) => number;
}
