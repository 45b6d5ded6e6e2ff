"""The compiled module keeps its copy of the core to itself."""

import tartivo._tartivo

from children import exported_symbols


def test_the_module_exports_only_its_entry_point():
    assert exported_symbols(tartivo._tartivo.__file__) == ["PyInit__tartivo"]
