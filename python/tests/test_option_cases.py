"""The option cases the command, the page and Python share
(tests/options/cases.json), asked through the package's keywords."""

import json

import fdtools


def test_each_case_has_the_outcome_of_the_command_and_the_page(root):
    table = json.loads((root / "tests/options/cases.json").read_text())
    schema = fdtools.read(table["input"])
    for case in table["cases"]:
        keywords = {name.replace("-", "_"): value
                    for name, value in case["options"].items()}
        second = schema if case.get("second") else None
        try:
            schema.ask(case["command"], second, **keywords)
            outcome = "ok"
        except fdtools.InputError as error:
            outcome = "input error: " + str(error)
        except ValueError as error:
            outcome = str(error)
        assert outcome == case["outcome"], case
