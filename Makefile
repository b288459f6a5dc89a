# talvex / hb_encoder: build, run and test entry points.
PY       := /usr/bin/python3
JOBS     ?= $(shell nproc)
BUILD    ?= build
SAN_BUILD = build-sanitize
TSAN_BUILD = build-tsan
REL_BUILD = build-release
# WERROR=ON makes a compiler warning in the project's own code fail the build (.ci/run sets it).
WERROR  ?= OFF
CMAKE_OPTS = -DTVX_WERROR=$(WERROR)

.PHONY: all setup build run test test-busy test-cpp test-py test-sanitize test-tsan test-release bench fuzz format clean check-parser

all: build

setup:
	@bash scripts/setup.sh

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja -DPython3_EXECUTABLE=$(PY) $(CMAKE_OPTS)

# A build folder configured before with another WERROR is configured again with this one.
build: setup $(BUILD)/build.ninja
	@grep -qx "TVX_WERROR:BOOL=$(WERROR)" $(BUILD)/CMakeCache.txt || cmake -S . -B $(BUILD) $(CMAKE_OPTS) >/dev/null
	cmake --build $(BUILD) -j $(JOBS)

# The run needs only the Python module and the host program; the tests build everything else.
RUN_TARGETS := talvex tvx

run: setup $(BUILD)/build.ninja
	@grep -qx "TVX_WERROR:BOOL=$(WERROR)" $(BUILD)/CMakeCache.txt || cmake -S . -B $(BUILD) $(CMAKE_OPTS) >/dev/null
	cmake --build $(BUILD) -j $(JOBS) --target $(RUN_TARGETS)
	@bash scripts/run_main.sh $(BUILD)

test: build
	@bash scripts/run_tests.sh $(BUILD)

# `make test` beside one busy loop per core (scripts/busy.sh), as on a shared machine or CI runner.
test-busy:
	@bash scripts/busy.sh $(MAKE) --no-print-directory test

# The sanitizer builds hold the Python module too: after the C++ tests, the Python tests run
# against it (scripts/run_python_sanitized.sh: every test under ASan/UBSan, those marked
# `threads` under TSan).
test-sanitize: setup
	cmake -S . -B $(SAN_BUILD) -G Ninja -DTVX_SANITIZE=ON -DTVX_PYTHON=ON -DPython3_EXECUTABLE=$(PY) $(CMAKE_OPTS)
	cmake --build $(SAN_BUILD) -j $(JOBS)
	cd $(SAN_BUILD) && ctest --output-on-failure -j $(JOBS) -LE nosan
	JOBS=$(JOBS) bash scripts/run_python_sanitized.sh $(SAN_BUILD) address

test-tsan: setup
	cmake -S . -B $(TSAN_BUILD) -G Ninja -DTVX_TSAN=ON -DTVX_PYTHON=ON -DPython3_EXECUTABLE=$(PY) $(CMAKE_OPTS)
	cmake --build $(TSAN_BUILD) -j $(JOBS) --target threads_tests talvex tvx
	cd $(TSAN_BUILD) && ctest --output-on-failure -j $(JOBS) -L threads
	JOBS=$(JOBS) bash scripts/run_python_sanitized.sh $(TSAN_BUILD) thread

# Optimised release configuration (-O3, assertions off): C++ tests only, run on demand.
test-release: setup
	cmake -S . -B $(REL_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DTVX_PYTHON=OFF
	cmake --build $(REL_BUILD) -j $(JOBS)
	cd $(REL_BUILD) && ctest --output-on-failure -j $(JOBS)

FUZZ_BUILD = build-fuzz
FUZZ_SECONDS ?= 60
fuzz: setup
	@command -v clang++ >/dev/null || (apt-get update -q && apt-get install -y -q --no-install-recommends clang)
	cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang \
	    -DTVX_FUZZ=ON -DTVX_SANITIZE=ON -DTVX_PYTHON=OFF $(CMAKE_OPTS)
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target dimacs_fuzz wcnf_fuzz dade_dimacs_fuzz opb_fuzz rure_dimacs_fuzz lp_reader_fuzz vaza_dimacs_fuzz \
	    zavi_opb_fuzz highs_reader_fuzz highs_files_fuzz lp_roads_fuzz
	bash scripts/run_fuzz.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

bench: build
	@bash scripts/run_bench.sh $(BUILD)

format:
	find core app math model bxpr pbl engines encoder python tests bench \
	    \( -name '*.cpp' -o -name '*.h' \) 2>/dev/null | xargs -r clang-format -i

clean:
	rm -rf $(BUILD) $(SAN_BUILD) $(TSAN_BUILD) $(REL_BUILD) $(FUZZ_BUILD)

# Regenerates the formula-language parser into a scratch folder and compares it with the committed
# sources (needs the antlr4 tool; installs it when missing). On demand only, not part of CI.
check-parser:
	bash scripts/gen_formula_parser.sh --check
