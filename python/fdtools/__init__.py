"""The fdtools design audit for Python: the engine of the fdtools command.

Read an exercise (the input format of fdcheck), or build one from Python
data, and ask what ``fdtools --json`` answers: keys, a minimal cover, normal
forms, lossless join, preservation, synthesis and the grading checks. Every
answer is a :class:`Result`, a dict with the keys of the JSON contract
(``man fdtools``), whose ``to_json()`` is byte for byte what the command
prints.

Names are ``str``. A name whose bytes are not UTF-8 (an ISO 8859-2 file) is
the ``str`` that ``bytes.decode("utf-8", "surrogateescape")`` gives, and
goes back to the same bytes the same way.
"""

from __future__ import annotations

import csv
import io
import json
import os
from typing import Any, Iterable, List, Optional, Sequence, Tuple, Union

from . import _engine

__all__ = [
    "InputError",
    "Result",
    "Schema",
    "read",
    "read_file",
    "equivalent",
    "check_cover",
    "check_decomposition",
    "grade",
    "generate",
    "discover",
    "DEFAULT_MAX_KEYS",
]

DEFAULT_MAX_KEYS: int = _engine.DEFAULT_MAX_KEYS


class InputError(ValueError):
    """An input the engine cannot read, or an answer it cannot give.

    ``line`` is the line (from 1) the error is on, or None when it is not
    about one line; ``input`` is 0 for the schema, 1 for the second one of
    :func:`equivalent` and :func:`check_cover`; ``whole_input`` says that
    the error is about the input as a whole (it is not text). ``str()`` of
    the error says where it is as the web page does ("line 3: ...").
    """

    def __init__(self, message: str, input: int = 0, line: int = 0,
                 whole_input: bool = False, text: Optional[str] = None) -> None:
        self.message = message
        self.input = input
        self.line: Optional[int] = line if line > 0 else None
        self.whole_input = whole_input
        super().__init__(text if text is not None else message)


_engine.set_input_error(InputError)

# JSON uses the private-use characters U+10FF80..U+10FFFF for the bytes of
# a name that are not UTF-8 (see NameEncoding.h).
_BYTE_BASE = 0x10FF00
_BYTE_FIRST = 0x10FF80


def _name(json_name: str) -> str:
    if not any(ord(c) >= _BYTE_FIRST for c in json_name):
        return json_name
    raw = b"".join(
        bytes([ord(c) - _BYTE_BASE]) if ord(c) >= _BYTE_FIRST else c.encode()
        for c in json_name
    )
    return raw.decode("utf-8", "surrogateescape")


def _bytes(name: str) -> bytes:
    if not isinstance(name, str):
        raise TypeError(f"a name must be a str, not {type(name).__name__}")
    return name.encode("utf-8", "surrogateescape")


# Lists of names that are sets; "tables", "keys" and "basis" hold lists of
# them.
_NAME_SETS = {"left", "right", "prime", "of", "closure", "reached", "missing",
              "added", "attributes", "leftClosure", "partOfKey", "key",
              "table", "inside"}
_LISTS_OF_NAME_SETS = {"tables", "keys", "basis"}


def _convert(value: Any, key: Optional[str] = None, top: bool = False) -> Any:
    # Every string may hold names (warnings, the synthesized file, the
    # converted text), and only names hold characters of the byte range:
    # each string is decoded.
    if isinstance(value, dict):
        return {k: _convert(v, k) for k, v in value.items()}
    if isinstance(value, list):
        if key in _NAME_SETS and all(isinstance(v, str) for v in value):
            # The schema's own attributes stay a list, in attribute order.
            if top:
                return [_name(v) for v in value]
            return frozenset(_name(v) for v in value)
        if key in _LISTS_OF_NAME_SETS and all(isinstance(v, list) for v in value):
            return [frozenset(_name(n) for n in v) for v in value]
        # A witness's rows of values, each a tuple in its columns' order.
        if key in ("joinedRow", "missingRow"):
            return tuple(_name(v) for v in value)
        if key == "rows" and all(isinstance(v, list) for v in value):
            return [tuple(_name(x) for x in v) for v in value]
        return [_convert(v, key) for v in value]
    if isinstance(value, str):
        return _name(value)
    return value


class Result(dict):
    """An answer: the JSON object of ``fdtools --json`` as Python data.

    Lists of names that are sets (table attributes, dependency sides, keys,
    closures) are frozensets of str; the schema's ``attributes`` is a list
    in attribute order; tableau rows and warnings stay lists.
    """

    def __init__(self, text: str) -> None:
        parsed = json.loads(text)
        super().__init__(
            {k: _convert(v, k, top=(k == "attributes")) for k, v in parsed.items()}
        )
        self._text = text

    def to_json(self) -> str:
        """The exact text ``fdtools --json`` prints for the same question."""
        return self._text

    @property
    def warnings(self) -> List[str]:
        return list(self["warnings"])


def _option_value(value: Union[str, bytes, bool, int]) -> bytes:
    # As the command line gives them: flags "true" or "false", numbers in
    # decimal, names as their bytes.
    if isinstance(value, bool):
        return b"true" if value else b"false"
    if isinstance(value, int):
        return str(value).encode()
    return _text(value)


def _data_bytes(data: Union[str, "os.PathLike[str]", bytes,
                             Sequence[Sequence[Any]]]) -> bytes:
    """A table of data as bytes: a file's, the bytes given, or rows (the
    first the header) written as CSV, None as an empty cell."""
    if isinstance(data, (str, os.PathLike)):
        with open(data, "rb") as file:
            return file.read()
    if isinstance(data, bytes):
        return data
    out = io.StringIO()
    csv.writer(out, lineterminator="\n").writerows(
        ["" if cell is None else str(cell) for cell in row] for row in data)
    return out.getvalue().encode("utf-8")


def _text(value: Union[str, bytes]) -> bytes:
    if isinstance(value, bytes):
        return value
    if isinstance(value, str):
        return value.encode("utf-8", "surrogateescape")
    raise TypeError(f"an input text must be str or bytes, not {type(value).__name__}")


class Schema:
    """A relation schema: its tables (the decomposition) and dependencies.

    ``Schema(tables=[["A", "B"], ["B", "C"]], dependencies=[(["A"], ["B"])])``
    builds one from Python data (``multivalued`` the same way, for X ->> Y);
    :func:`read` and :func:`read_file` from an input text. With no tables,
    the decomposition is one table of every attribute (and the answers warn
    so).
    """

    def __init__(
        self,
        tables: Iterable[Iterable[str]] = (),
        dependencies: Iterable[Tuple[Iterable[str], Iterable[str]]] = (),
        multivalued: Iterable[Tuple[Iterable[str], Iterable[str]]] = (),
    ) -> None:
        def sides(pairs):
            return [([_bytes(n) for n in left], [_bytes(n) for n in right])
                    for left, right in pairs]

        text = _engine.write_input(
            [[_bytes(n) for n in table] for table in tables],
            sides(dependencies), sides(multivalued),
        )
        self._init_text(text)

    @classmethod
    def _from_text(cls, text: bytes, notation: str = "auto",
                   names: str = "") -> "Schema":
        schema = cls.__new__(cls)
        schema._init_text(text, notation, names)
        return schema

    def _init_text(self, text: bytes, notation: str = "strict",
                   names: str = "") -> None:
        # Read now, so that a bad line raises here and not at the first
        # question.
        self._input = text
        self._notation = notation
        self._names = names
        self._read: Optional[Result] = None
        self._summary()

    @property
    def text(self) -> bytes:
        """The schema as an input file for fdcheck and fdtools."""
        return self._input

    def _summary(self) -> Result:
        if self._read is None:
            self._read = self.ask("closure", attributes=b"")
        return self._read

    @property
    def attributes(self) -> List[str]:
        """Every attribute, in attribute order (numbers in names compared as
        numbers: Attr3 before Attr10)."""
        return list(self._summary()["attributes"])

    @property
    def tables(self) -> List[frozenset]:
        """The decomposition: the tables as given, or the one table of every
        attribute when none was given."""
        return list(self._summary()["tables"])

    @property
    def tables_given(self) -> bool:
        """Whether the input named its tables; if not, :attr:`tables` is
        the one table of every attribute."""
        return bool(self._summary()["input"]["tablesGiven"])

    def _of_kind(self, kind: str) -> List[Tuple[frozenset, frozenset]]:
        # Without MVDs the entries have no "kind": all are FDs.
        return [(d["left"], d["right"]) for d in self._summary()["dependencies"]
                if d.get("kind", "fd") == kind]

    @property
    def dependencies(self) -> List[Tuple[frozenset, frozenset]]:
        """The functional dependencies in input order, as (left, right)."""
        return self._of_kind("fd")

    @property
    def multivalued(self) -> List[Tuple[frozenset, frozenset]]:
        """The multivalued dependencies (X ->> Y) in input order."""
        return self._of_kind("mvd")

    def ask(self, command: str, second: Optional["Schema"] = None,
            **options: Union[str, bytes, bool, int, None]) -> Any:
        """Any fdtools command with its options, named as the command line
        names them, ``-`` written ``_`` (``max_keys=5`` for ``--max-keys
        5``, ``form="BCNF"`` for ``--bcnf``, ``attributes`` for closure's
        names); None leaves an option out. The answer is a :class:`Result`,
        or with ``format`` "text", "latex" or "markdown" the text the
        command prints; options the command refuses raise ValueError with
        its words."""
        text = self._run(command, second, [
            (name.replace("_", "-"), value) for name, value in options.items()
        ])
        if options.get("format") in (None, "json"):
            return Result(text)
        return text

    def _run(self, command: str, second: Union["Schema", bytes, None],
             options: List[Tuple[str, Union[str, bytes, bool, int, None]]]) -> str:
        # Both inputs are read in this schema's notation, unless the
        # question says otherwise.
        given = {name for name, _ in options}
        pairs = [(name, value) for name, value in (
            ("notation", self._notation), ("names", self._names or None),
            ("format", "json")) if name not in given] + options
        if isinstance(second, Schema):
            second = second._input
        return _engine.run(
            command, self._input, second,
            [(name, _option_value(value)) for name, value in pairs
             if value is not None])

    def convert(self, to: Optional[str] = None) -> Result:
        """The schema in the other notation (or ``to``: "strict" or
        "exercise"); ``["convert"]["text"]`` is the text."""
        return self.ask("convert", to=to)

    # With ``steps=True`` each answer also holds its steps, as
    # ``fdtools --json --steps`` gives them.

    def closure(self, attributes: Iterable[str], steps: bool = False,
                witness: bool = False) -> Result:
        """``{"closure": {"of", "closure"}}``: X+ of the given names; with
        MVDs also ``"basis"``, the blocks of the dependency basis. With
        ``witness``, negative answers come with rows of example data
        (``["witness"]``: ``"columns"``, ``"rows"`` as tuples, ``"text"``),
        here and in the other questions that take it."""
        names = _engine.name_list([_bytes(n) for n in attributes])
        return self.ask("closure", attributes=names, steps=steps,
                        witness=witness)

    def keys(self, max_keys: int = DEFAULT_MAX_KEYS,
             steps: bool = False) -> Result:
        """Every candidate key (up to ``max_keys``) and the prime attributes."""
        return self.ask("keys", max_keys=max_keys, steps=steps)

    def cover(self, steps: bool = False) -> Result:
        """A minimal cover."""
        return self.ask("cover", steps=steps)

    def normal_forms(self, max_keys: int = DEFAULT_MAX_KEYS,
                     steps: bool = False, witness: bool = False) -> Result:
        """The form of the schema and of each table, with violations."""
        return self.ask("normal-forms", max_keys=max_keys, steps=steps,
                        witness=witness)

    def armstrong(self) -> Result:
        """``{"armstrong": {"columns", "rows", "lowerBound", "text"}}``: rows
        (tuples) in which exactly the FDs that the schema's FDs imply hold."""
        return self.ask("armstrong")

    def check_data(self, data: Union[str, os.PathLike, bytes,
                                     Sequence[Sequence[Any]]],
                   null_distinct: bool = False,
                   separator: Optional[str] = None,
                   max_keys: int = DEFAULT_MAX_KEYS) -> Result:
        """``{"checkData": {"ok", "rows", "columns", "dependencies", "keys",
        ...}}``: whether the rows of ``data`` keep each dependency, with the
        first rows that break one (``["witness"]``, rows as tuples) and the
        data's candidate keys. ``data`` is a path to CSV with a header row
        or to a table of tablejoin's format, the bytes of one, or rows
        whose first is the header. ``separator``: "comma", "semicolon" or
        "tab" (default: decided from the data)."""
        data = _data_bytes(data)
        return Result(self._run("check-data", data, [
            ("null-distinct", null_distinct), ("separator", separator),
            ("max-keys", max_keys)]))

    def lossless(self, steps: bool = False, witness: bool = False) -> Result:
        """Whether the join of the tables is lossless, with the chase."""
        return self.ask("lossless", steps=steps, witness=witness)

    def preserve(self, steps: bool = False, witness: bool = False) -> Result:
        """Each dependency preserved or lost, pass by pass."""
        return self.ask("preserve", steps=steps, witness=witness)

    def synthesize(self, bcnf: bool = False, four_nf: bool = False,
                   steps: bool = False) -> Result:
        """The 3NF synthesis, or BCNF splits, or 4NF splits on the FDs and
        MVDs; ``["synthesis"]["file"]`` is the decomposition as an input
        file."""
        forms = [("form", "BCNF")] * bcnf + [("form", "4NF")] * four_nf
        return Result(self._run("synthesize", None, forms + [("steps", steps)]))

    def report(self, max_keys: int = DEFAULT_MAX_KEYS,
               steps: bool = False) -> Result:
        """Keys, cover, normal forms, lossless join and preservation."""
        return self.ask("report", max_keys=max_keys, steps=steps)

    def worked_solution(self, format: str = "markdown",
                        command: str = "report",
                        max_keys: int = DEFAULT_MAX_KEYS,
                        title: Optional[str] = None) -> str:
        """The worked solution of ``command`` with every step, as
        ``fdtools --format latex|markdown`` writes it; titled ``title``, or
        after the exercise's relation."""
        if format not in ("latex", "markdown"):
            raise ValueError(f"unknown format: {format!r} (latex or markdown)")
        options = [("max-keys", max_keys), ("format", format)]
        if title is not None:
            options.append(("title", title))
        return self._run(command, None, options)


def read(text: Union[str, bytes], notation: str = "auto",
         names: Optional[str] = None) -> Schema:
    """A schema from an input text.

    ``notation`` is "strict" (the format of fdcheck), "exercise" (R(A, B, C)
    and AB -> C, as textbooks write them) or "auto", which takes the
    exercise notation when the text looks like it. ``names`` ("letters" or
    "words") says how the exercise notation reads a run of letters;
    without it the input decides, and the answers' ``["input"]`` says how
    it was read.
    """
    return Schema._from_text(_text(text), notation, names or "")


def read_file(path: Union[str, "os.PathLike[str]"], notation: str = "auto",
              names: Optional[str] = None) -> Schema:
    """A schema from a file, read as fdtools reads one (CR LF as LF, a byte
    0x1A ends it); ``notation`` and ``names`` as for :func:`read`."""
    return read(_engine.read_file(os.fspath(path)), notation, names)


def equivalent(a: Schema, b: Schema, witness: bool = False) -> Result:
    """Whether the two dependency sets are equivalent (tables play no part)."""
    return a.ask("equivalent", b, witness=witness)


def check_cover(schema: Schema, cover: Schema, witness: bool = False) -> Result:
    """Whether ``cover``'s dependencies are a minimal cover of ``schema``'s,
    property by property with witnesses."""
    return schema.ask("check-cover", cover, witness=witness)


def check_decomposition(schema: Schema, form: Optional[str] = None,
                        max_keys: int = DEFAULT_MAX_KEYS,
                        witness: bool = False) -> Result:
    """Whether the schema's tables are lossless, preserving and, with
    ``form`` "3NF", "BCNF" or "4NF", every one in that form."""
    return schema.ask("check-decomposition", form=form, max_keys=max_keys,
                      witness=witness)


_Answer = Union[str, bytes, "os.PathLike[str]"]


def _is_path(value: Any) -> bool:
    # A str names a file when one is there and it is one line: an answer
    # sheet's own text has lines, and a one-line sheet is no file's name.
    if isinstance(value, os.PathLike):
        return True
    return (isinstance(value, str) and "\n" not in value
            and os.path.exists(value))


def grade(exercise: Union[Schema, str, bytes, "os.PathLike[str]"],
          answers: Union[_Answer, Sequence[_Answer]],
          form: Optional[str] = None, canonical: bool = False,
          points: Union[str, dict, None] = None,
          notation: Optional[str] = None, names: Optional[str] = None,
          max_keys: int = DEFAULT_MAX_KEYS) -> dict:
    """What ``fdtools grade --json`` answers: ``{"grade": {"questions",
    "answers": [{"file", "student", "points", "maxPoints", "error",
    "warnings", "questions": [{"question", "points", "maxPoints",
    "criteria": [{"name", "passed", "points", "maxPoints", "feedback",
    "witness"?}]}]}]}}``.

    ``exercise`` is a :class:`Schema`, a path, or the exercise's text;
    ``answers`` one answer sheet or a list of them, each a path (a folder
    stands for every file under it) or the sheet's text. ``form`` is the
    form a decomposition must reach ("3NF", "BCNF" or "4NF"; default 3NF),
    ``canonical`` accepts merged right sides in a cover, ``points`` sets
    points as ``"keys=2,cover=4"`` or ``{"keys": 2, "cover": 4}``.
    """
    if isinstance(exercise, Schema):
        text = exercise._input
        notation = notation or exercise._notation
        names = names or exercise._names or None
    elif _is_path(exercise):
        text = _engine.read_file(os.fspath(exercise))
    else:
        text = _text(exercise)
    if isinstance(answers, (str, bytes, os.PathLike)):
        answers = [answers]
    given = []
    for number, answer in enumerate(answers, 1):
        if not _is_path(answer):
            given.append((f"answer {number}".encode(), _text(answer), ""))
            continue
        path = os.fspath(answer)
        files = (_engine.files_under(path) if os.path.isdir(path)
                 else [path])
        for file in files:
            try:
                given.append((file.encode("utf-8", "surrogateescape"),
                              _engine.read_file(file), ""))
            except ValueError as error:
                reason = str(error).split(": ", 1)[-1]
                given.append((file.encode("utf-8", "surrogateescape"), None,
                              reason))
    if isinstance(points, dict):
        points = ",".join(f"{name}={value}" for name, value in points.items())
    options = [("notation", notation), ("names", names), ("form", form),
               ("canonical", canonical), ("points", points),
               ("max-keys", max_keys)]
    return json.loads(_engine.grade(
        text, given, [(name, _option_value(value)) for name, value in options
                      if value is not None and value is not False]))


def generate(attributes: int = 6, dependencies: Optional[int] = None,
             keys: Optional[int] = None, form: Optional[str] = None,
             tables: Optional[int] = None, lossless: Optional[bool] = None,
             lost: Optional[int] = None, mvd: bool = False,
             words: bool = False, seed: int = 1, count: int = 1,
             format: str = "json", title: Optional[str] = None
             ) -> Union[dict, str]:
    """Exercises with the properties asked, as ``fdtools generate`` makes
    them: ``keys`` candidate keys exactly, the highest normal ``form``
    ("1NF" to "4NF"; 4NF with ``mvd``), a decomposition into ``tables``
    tables, ``lossless`` (True, or False for a lossy one) and losing
    ``lost`` dependencies; ``count`` variants, no two alike after renaming,
    the same for the same ``seed``. With ``format`` "json" the answer is
    ``{"generate": {"complete", "variants": [{"text", "keys", "form",
    "cover", "closure", ...}]}}``; with "text", "latex", "markdown",
    "moodle" or "gift" the text the command writes. A combination that
    cannot be met raises ValueError saying why."""
    options = [("attributes", attributes), ("dependencies", dependencies),
               ("keys", keys), ("form", form), ("tables", tables),
               ("lossless", lossless is True), ("lossy", lossless is False),
               ("lost", lost), ("mvd", mvd), ("words", words),
               ("seed", seed), ("count", count), ("format", format),
               ("title", title)]
    text = _engine.generate([(name, _option_value(value))
                             for name, value in options
                             if value is not None and value is not False])
    return json.loads(text) if format == "json" else text


def discover(data: Union[str, "os.PathLike[str]", bytes,
                         Sequence[Sequence[Any]]],
             null_distinct: bool = False, separator: Optional[str] = None,
             max_keys: int = DEFAULT_MAX_KEYS) -> Result:
    """The dependencies that hold in a table of data, as ``fdtools
    discover --json`` finds them: ``{"discover": {"columns", "names",
    "rows", "dependencies": [{"left", "right"}], "keys", "complete",
    "summary", "file"}}``. Every minimal functional dependency that holds, one
    attribute on the right; ``keys`` the minimal sets of columns on which
    no two rows agree; ``complete`` False when the search stopped by its
    budget (what is listed holds all the same). ``data`` is a path to CSV
    with a header row or to a table of tablejoin's format, the bytes of
    one, or rows whose first is the header. Empty cells (and None) equal
    each other unless ``null_distinct``. ``read(result["discover"]["file"])``
    is the schema, to ask anything else of it."""
    # A file is named in the input file's comments, as the command names it.
    source = (os.path.basename(os.fspath(data))
              if isinstance(data, (str, os.PathLike)) else "")
    return Result(_engine.discover(_data_bytes(data), source, [
        (name, _option_value(value)) for name, value in
        [("null-distinct", null_distinct), ("separator", separator),
         ("max-keys", max_keys)]
        if value is not None and value is not False]))
