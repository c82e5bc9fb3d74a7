#!/usr/bin/env python3
"""Makes a release of OrvoOS from a build.

    python3 scripts/make-release.py <build folder> <release folder> [--key <PEM file>] [--url <address>]

Installs the build into <release folder>/OrvoOS: the program folder an update replaces, with its
bundle file (bundle.json) naming its build, version and architecture. With the maker's Ed25519
private key it also writes the update archive, OrvoOS-<version>-<build>.zip, and beside it the
update feed's record for it (.json): the version, build, size, SHA-256 and the signature over the
archive, and the archive's address when one is given. The key is read by openssl and never printed.
"""

import argparse
import base64
import hashlib
import json
import os
import subprocess
import sys
import zipfile
from pathlib import Path

FOLDER = "OrvoOS"


def fail(message):
    sys.exit(f"make-release: {message}")


def install(build, release):
    if (release / FOLDER).exists():
        fail(f"{release / FOLDER} already exists; give a release folder without it")
    subprocess.run(["cmake", "--install", str(build), "--prefix", str(release)], check=True,
                   stdout=subprocess.DEVNULL)
    bundle = release / FOLDER / "bundle.json"
    if not bundle.is_file():
        fail(f"{build} installed no bundle file; is it a build folder of OrvoOS?")
    return json.loads(bundle.read_text())


def entries(release):
    """The folder's entries, folders before what they hold, by name; an update installs no link."""
    for top, folders, files in os.walk(release / FOLDER):
        folders.sort()
        here = Path(top)
        yield here
        for name in sorted(files):
            path = here / name
            if path.is_symlink() or not path.is_file():
                fail(f"{path} is not a plain file, which an update can't install")
            yield path
        for name in folders:
            if (here / name).is_symlink():
                fail(f"{here / name} is a link, which an update can't install")


def archive(release, path):
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as zip_file:
        for entry in entries(release):
            zip_file.write(entry, entry.relative_to(release).as_posix())


def sign(key, path):
    signed = subprocess.run(["openssl", "pkeyutl", "-sign", "-rawin", "-inkey", str(key), "-in", str(path)],
                            check=True, stdout=subprocess.PIPE)
    if len(signed.stdout) != 64:
        fail(f"{key} is not an Ed25519 private key")
    return base64.b64encode(signed.stdout).decode("ascii")


def main():
    parser = argparse.ArgumentParser(description="Makes a release of OrvoOS from a build.")
    parser.add_argument("build", type=Path, help="the build folder")
    parser.add_argument("release", type=Path, help="where the release is made")
    parser.add_argument("--key", type=Path, help="the maker's Ed25519 private key (PEM) to sign the archive with")
    parser.add_argument("--url", help="the https address the archive will be served from")
    options = parser.parse_args()
    release = options.release.resolve()
    bundle = install(options.build, release)
    if bundle["build"] <= 0:
        print("make-release: warning: the build has no number (configure it with -DORVO_BUILD=<n>), "
              "so no installed program takes this release for newer than its own", file=sys.stderr)
    print(release / FOLDER)
    if options.key is None:
        return
    name = f"{FOLDER}-{bundle['version']}-{bundle['build']}"
    zip_path = release / f"{name}.zip"
    archive(release, zip_path)
    data = zip_path.read_bytes()
    record = {
        "available": True,
        "version": bundle["version"],
        "build": bundle["build"],
        "size": len(data),
        "sha256": hashlib.sha256(data).hexdigest(),
        "signature": sign(options.key, zip_path),
    }
    if options.url:
        record["url"] = options.url
    (release / f"{name}.json").write_text(json.dumps(record, indent=2) + "\n")
    print(zip_path)
    print(release / f"{name}.json")


if __name__ == "__main__":
    main()
