"""The package's own API: data in and out, errors and budgets."""

import pytest

import fdtools

ADDRESS = "Street,Zip\nZip,City\n\nStreet,City->Zip\nZip->City\n"


def test_results_are_python_data():
    schema = fdtools.read(ADDRESS)
    keys = schema.keys()
    assert keys["keys"]["keys"] == [frozenset({"City", "Street"}),
                                    frozenset({"Street", "Zip"})]
    assert keys["attributes"] == ["City", "Street", "Zip"]
    assert keys["tables"] == [frozenset({"Street", "Zip"}), frozenset({"City", "Zip"})]
    assert keys["dependencies"][0] == {"left": frozenset({"City", "Street"}),
                                       "right": frozenset({"Zip"})}
    forms = schema.normal_forms()["normalForms"]
    assert forms["schema"]["form"] == "3NF"
    assert forms["schema"]["violations"][0]["violates"] == ["BCNF"]
    # Zip->City makes the first row all distinguished.
    assert schema.lossless()["lossless"]["tableau"] == [["a", "a", "a"], ["a", "b1", "a"]]
    assert schema.closure({"Zip"})["closure"]["closure"] == frozenset({"City", "Zip"})
    assert schema.tables == [frozenset({"Street", "Zip"}), frozenset({"City", "Zip"})]
    assert schema.dependencies[1] == (frozenset({"Zip"}), frozenset({"City"}))


def test_data_constructor_agrees_with_the_reader():
    cases = [
        ([["A", "B"], ["B", "C"]], [(["A"], ["B"]), (["B"], ["C"])]),
        ([], [(["A", "B"], ["C"]), ([], ["A"])]),
        ([[" Name", "Student", "Dept "]], [(["Student"], [" Name", "Dept "])]),
        ([["'x,y'", "a\\b", "Stra\udcdfe"]], [(["a\\b"], ["'x,y'"])]),
        ([[""]], [([""], [])]),
    ]
    for tables, dependencies in cases:
        built = fdtools.Schema(tables=tables, dependencies=dependencies)
        read = fdtools.read(built.text)
        assert built.report().to_json() == read.report().to_json()
        assert read.tables == ([frozenset(t) for t in tables] or
                               [frozenset(n for d in dependencies for s in d for n in s)])
        assert read.dependencies == [(frozenset(l), frozenset(r)) for l, r in dependencies]


def test_names_that_are_not_utf8_come_back_as_their_bytes():
    schema = fdtools.read(b"Stra\xdfe,Ort,\xc3\xa9,\xe9\n\n\xe9->\xc3\xa9\n")
    attributes = schema.attributes
    assert "Stra\udcdfe" in attributes and "\udce9" in attributes and "é" in attributes
    assert len(set(attributes)) == 4
    assert {n.encode("utf-8", "surrogateescape") for n in attributes} == \
        {b"Ort", b"Stra\xdfe", b"\xc3\xa9", b"\xe9"}


def test_errors_name_the_line():
    with pytest.raises(fdtools.InputError) as error:
        fdtools.read("A,B\n\nA->B\nA-B\n")
    assert error.value.line == 4 and error.value.input == 0
    assert str(error.value) == 'line 4: no "->" in dependency line: A-B'
    with pytest.raises(fdtools.InputError) as error:
        fdtools.read(ADDRESS).closure(["Country"])
    assert error.value.line is None
    assert error.value.message == "attribute not in the schema: Country"
    with pytest.raises(fdtools.InputError, match="both leave a quote open"):
        fdtools.read("'a\n'b\n\n'a->'b\n").synthesize()
    with pytest.raises(fdtools.InputError, match="holds a line break"):
        fdtools.Schema(tables=[["a\nb"]])
    with pytest.raises(ValueError, match="--notation: latex not in"):
        fdtools.read(ADDRESS, notation="latex")
    with pytest.raises(ValueError, match=r"--form: 5NF not in \{1NF,2NF,3NF,BCNF,4NF\}"):
        fdtools.check_decomposition(fdtools.read(ADDRESS), "5NF")
    with pytest.raises(ValueError, match="at least 1"):
        fdtools.read(ADDRESS).keys(max_keys=0)
    with pytest.raises(TypeError):
        fdtools.Schema(tables=[[b"A"]])


def test_budgets_say_what_they_stopped():
    pairs = "\n" + "".join(f"A{i}->B{i}\nB{i}->A{i}\n" for i in range(4))
    keys = fdtools.read(pairs).keys(max_keys=2)
    assert keys["keys"]["complete"] is False
    assert len(keys["keys"]["keys"]) == 2
    assert any("limit of 2 keys" in w for w in keys.warnings)
    # The form needs no full key list: every attribute is found prime.
    forms = fdtools.read(pairs).normal_forms(max_keys=2)["normalForms"]
    assert forms["schema"]["decided"] is True
    assert forms["schema"]["form"] == "3NF"
    assert forms["schema"]["keysComplete"] is False
    assert fdtools.read(pairs).keys()["keys"]["complete"] is True


def test_a_synthesis_reads_back_as_its_tables():
    schema = fdtools.read("Student, Name, Dept\n\nStudent-> Name, Dept\n")
    synthesis = schema.synthesize()["synthesis"]
    again = fdtools.read(synthesis["file"])
    assert again.tables == synthesis["tables"]
    assert again.preserve()["preservation"]["preserved"] is True


def test_checks():
    given = fdtools.read("\nA->B\nB->C\n")
    assert fdtools.equivalent(given, fdtools.read("\nA->B\nB->C\nA->C\n"))["equivalent"]["equivalent"]
    result = fdtools.check_cover(given, fdtools.read("\nA->B,C\n"))["checkCover"]
    assert not result["ok"]
    assert {f["property"] for f in result["failures"]} == {"equivalent", "single-right-side"}
    lossy = fdtools.read("A,B\nC\n\nA->B\n")
    failures = fdtools.check_decomposition(lossy)["checkDecomposition"]["failures"]
    assert [f["property"] for f in failures] == ["lossless"]


def test_multivalued_dependencies():
    built = fdtools.Schema(tables=[["Course", "Teacher"], ["Course", "Book"]],
                           dependencies=[(["Teacher"], ["Course"])],
                           multivalued=[(["Course"], ["Teacher"])])
    read = fdtools.read("CTB(Course, Teacher, Book)\nCT(Course, Teacher)\n"
                        "CB(Course, Book)\nTeacher -> Course\nCourse ->> Teacher\n")
    for schema in (built, read):
        assert schema.dependencies == [(frozenset({"Teacher"}), frozenset({"Course"}))]
        assert schema.multivalued == [(frozenset({"Course"}), frozenset({"Teacher"}))]
        assert schema.closure(["Course"])["closure"]["basis"] == \
            [frozenset({"Book"}), frozenset({"Teacher"})]
        assert fdtools.check_decomposition(schema, "4NF")["checkDecomposition"]["ok"]
        assert schema.lossless()["lossless"]["lossless"] is True
    assert built.synthesize(four_nf=True)["synthesis"]["method"] == "4NF"
    with pytest.raises(ValueError, match="--bcnf excludes --4nf"):
        built.synthesize(bcnf=True, four_nf=True)


def test_the_extension_needs_only_the_c_and_cpp_runtimes():
    import shutil
    import subprocess

    from fdtools import _engine

    if shutil.which("ldd") is None:
        pytest.skip("no ldd")
    libraries = set()
    for line in subprocess.run(["ldd", _engine.__file__], capture_output=True,
                               text=True, check=True).stdout.splitlines():
        name = line.split()[0]
        libraries.add(name.split("/")[-1].split(".so")[0])
    assert libraries <= {"linux-vdso", "libstdc++", "libgcc_s", "libc", "libm",
                         "ld-linux-x86-64"}, libraries


def test_exercise_notation():
    schema = fdtools.read("R(A, B, C, D, E)\nAB -> C, C -> D, D -> E\n")
    keys = schema.keys()
    assert keys["input"] == {"notation": "exercise", "lettersAsNames": True,
                             "tablesGiven": True,
                             "text": "exercise notation, one letter per attribute"}
    assert keys["keys"]["keys"] == [frozenset({"A", "B"})]
    assert fdtools.read("AB -> C\n", notation="exercise", names="words").attributes == \
        ["AB", "C"]
    # Dependencies alone are a list of them, not a table named by its line;
    # the strict format still reads the line as a table when asked to.
    assert fdtools.read("AB -> C\n").attributes == ["A", "B", "C"]
    assert fdtools.read("AB -> C\n", notation="strict").attributes == ["AB -> C"]
    strict = schema.convert()["convert"]
    assert strict["to"] == "strict"
    assert fdtools.read(strict["text"]).keys()["keys"] == keys["keys"]
    named = fdtools.read("R = ABCD\nR1 = AB\nR2 = BCD\nB -> C\n")
    assert named.lossless()["tableNames"] == ["R1", "R2"]
    with pytest.raises(fdtools.InputError) as error:
        fdtools.read("R(A, B)\nA -> C\n")
    assert error.value.line == 2
    with pytest.raises(ValueError, match="--names: digits not in"):
        fdtools.read("AB -> C\n", names="digits")


def test_steps_and_worked_solutions(root):
    schema = fdtools.read(ADDRESS)
    assert "steps" not in schema.cover()
    cover = schema.cover(steps=True)["coverSteps"]
    assert cover == {"steps": [], "stepsComplete": True,
                     "text": "The dependencies are a minimal cover already."}
    chase = schema.lossless(steps=True)["lossless"]
    assert chase["initial"] == [["b0", "a", "a"], ["a", "b1", "a"]]
    assert chase["steps"] == [{"rule": "equate",
                               "dependency": {"left": frozenset({"Zip"}),
                                              "right": frozenset({"City"})},
                               "rows": [0, 1], "column": "City",
                               "from": "b0", "to": "a",
                               "text": "{Zip} -> {City}: rows 0 and 1 agree on "
                                       "{Zip}, so in column City, b0,City "
                                       "becomes a"}]
    violation = schema.normal_forms(steps=True)["normalForms"]["schema"]["violations"][0]
    assert violation["reason"] == {
        "leftClosure": frozenset({"City", "Zip"}), "rightPrime": True,
        "partOfKey": None,
        "text": "the closure of {Zip} within the table is {City,Zip}, not "
                "every attribute, so {Zip} is no superkey; {City} is prime"}
    expected = (root / "tests/e2e/fdtools/steps_report_latex/stdout").read_text()
    book = fdtools.read_file(root / "examples/exercise-silberschatz.txt")
    assert book.worked_solution("latex") == expected
    # A strict-format schema names no relation; a title may be given.
    assert schema.worked_solution().startswith("# Worked solution\n")
    assert schema.worked_solution(title="Exam 2").startswith("# Exam 2\n")
    with pytest.raises(ValueError):
        schema.worked_solution("html")


def test_an_input_that_is_not_text_is_an_error_about_the_whole_input():
    with pytest.raises(fdtools.InputError) as error:
        fdtools.read("A,B\n\nA->B\n".encode("utf-16"))
    assert error.value.whole_input and error.value.line is None
    assert error.value.message.startswith("not an input file: ")
    with pytest.raises(fdtools.InputError) as error:
        fdtools.read(ADDRESS).closure(["Country"])
    assert not error.value.whole_input


def test_names_of_iso_8859_2_files_come_back_the_same_from_every_answer():
    # "Terület" and "Főváros" as ISO 8859-2 writes them: not UTF-8.
    text = b"Ter\xfclet,F\xf5v\xe1ros\nF\xf5v\xe1ros,Orsz\xe1g\n\n" \
           b"Ter\xfclet->F\xf5v\xe1ros\nF\xf5v\xe1ros->Orsz\xe1g\n"
    schema = fdtools.read(text)
    names = set(schema.attributes)
    assert {n.encode("utf-8", "surrogateescape") for n in names} == \
        {b"Ter\xfclet", b"F\xf5v\xe1ros", b"Orsz\xe1g"}
    synthesized = schema.synthesize()["synthesis"]["file"]
    assert set(fdtools.read(synthesized).attributes) == names
    assert fdtools.read(synthesized).text == synthesized.encode(
        "utf-8", "surrogateescape")
    for to in ("exercise", "strict"):
        converted = schema.convert(to)["convert"]["text"]
        assert set(fdtools.read(converted).attributes) == names, to
    # A name inside a warning comes back as the same str too.
    spaced = fdtools.read(b"A, N\xe9v\n\nA->N\xe9v\n", notation="strict")
    assert any("' N\udce9v'" in warning for warning in spaced.keys().warnings)


def test_witness_rows_show_each_no():
    # R1(A,B), R2(C,D) with A -> B, B -> C, C -> D: lossy, B -> C lost,
    # and the schema not in 3NF.
    schema = fdtools.read("R(A,B,C,D)\nR1(A,B)\nR2(C,D)\nA -> B\nB -> C\nC -> D\n")
    lossy = schema.lossless(witness=True)["lossless"]["witness"]
    assert lossy["columns"] == ["A", "B", "C", "D"]
    assert lossy["rows"] == [("a1", "b1", "c2", "d2"), ("a2", "b2", "c1", "d1")]
    assert lossy["joinedRow"] == ("a1", "b1", "c1", "d1")
    assert lossy["joinedRow"] not in lossy["rows"]
    lost = [d for d in schema.preserve(witness=True)["preservation"]["dependencies"]
            if not d["preserved"]]
    assert [d["witness"]["dependency"]["left"] for d in lost] == [frozenset("B")]
    rows = lost[0]["witness"]["rows"]
    assert rows[0][1] == rows[1][1] and rows[0][2] != rows[1][2]
    assert "no table can stop it" in lost[0]["witness"]["text"]
    # Without the option, no witness.
    assert "witness" not in schema.lossless()["lossless"]


def test_armstrong_relation():
    schema = fdtools.read("R(A,B,C,D)\nA -> B\nB -> C\n")
    relation = schema.armstrong()["armstrong"]
    assert relation["columns"] == ["A", "B", "C", "D"]
    rows = relation["rows"]
    assert len(rows) == 5 and relation["lowerBound"] == 4
    # A -> C holds in the rows; C -> B does not.
    assert all(r[2] == s[2] for r in rows for s in rows if r[0] == s[0])
    assert any(r[1] != s[1] for r in rows for s in rows if r[2] == s[2])


def test_check_data_from_rows_bytes_and_a_path(tmp_path):
    schema = fdtools.read("R(Emp, Dept, Mgr)\nEmp -> Dept\nDept -> Mgr\n")
    rows = [("Emp", "Dept", "Mgr"), ("Ann", "Sales", "Bob"),
            ("Cid", "Sales", "Dan, Jr"), ("Eve", "IT", None)]
    path = tmp_path / "emp.csv"
    path.write_bytes(b'Emp;Dept;Mgr\nAnn;Sales;Bob\nCid;Sales;"Dan, Jr"\nEve;IT;\n')
    for data in (rows, path, str(path), path.read_bytes()):
        checked = schema.check_data(data)["checkData"]
        assert not checked["ok"] and checked["rows"] == 3
        holds = [d["holds"] for d in checked["dependencies"]]
        assert holds == [True, False]
        broken = checked["dependencies"][1]
        assert broken["rows"] == [1, 2]
        assert broken["witness"]["rows"] == [("Sales", "Bob"), ("Sales", "Dan, Jr")]
        assert checked["keys"] == [frozenset({"Emp"}), frozenset({"Mgr"})]
    # The empty cell equals no other: Mgr stays a key, and Emp -> Mgr
    # cannot break on it.
    distinct = schema.check_data(rows, null_distinct=True)["checkData"]
    assert distinct["emptyCells"] == "distinct"
    with pytest.raises(fdtools.InputError) as error:
        schema.check_data([("Emp", "Dept"), ("Ann", "Sales")])
    assert "no column Mgr" in str(error.value) and error.value.input == 1


def test_grade_sheets_as_paths_texts_and_folders(tmp_path):
    exercise = "R(A,B,C,D)\nR1(A,B,C)\nR2(C,D)\nAB -> C\nC -> D\n"
    (tmp_path / "a.txt").write_text("# student 7\nkeys: AB\nform R2: BCNF\n")
    (tmp_path / "sub").mkdir()
    (tmp_path / "sub" / "b.txt").write_text("keys: AB, C\n")
    (tmp_path / ".hidden.txt").write_text("keys: A\n")
    graded = fdtools.grade(exercise, tmp_path, points={"keys": 2})["grade"]
    assert graded["questions"] == ["keys", "form R2"]
    files = [answer["file"] for answer in graded["answers"]]
    assert files == [str(tmp_path / "a.txt"), str(tmp_path / "sub" / "b.txt")]
    first, second = graded["answers"]
    assert (first["student"], first["points"], first["maxPoints"]) == ("7", 3, 3)
    keys = second["questions"][0]["criteria"][0]
    assert (keys["passed"], keys["points"]) == (False, 0)
    assert "{C} is not a key" in keys["feedback"]
    assert keys["witness"]["columns"] == ["A", "B", "C", "D"]
    # A text, a Schema, and the same answers as the command grades them.
    schema = fdtools.read(exercise)
    alone = fdtools.grade(schema, "keys: AB\n", form="BCNF")["grade"]
    assert alone["answers"][0]["file"] == "answer 1"
    assert alone["answers"][0]["points"] == 1
    with pytest.raises(ValueError, match="--points: points for kees"):
        fdtools.grade(exercise, "keys: AB\n", points="kees=1")
    with pytest.raises(fdtools.InputError, match="line 1"):
        fdtools.grade("# points: keys=x\n" + exercise, "keys: AB\n")
