#include <tartivo/Collator.h>

#include <iostream>

// Sorts its arguments into Urdu order, one a line.
int main(int argc, char** argv) {
    std::vector<std::string> words(argv + 1, argv + argc);
    tartivo::Collator::shipped().sort(words);
    for (const std::string& word : words)
        std::cout << word << '\n';
}
