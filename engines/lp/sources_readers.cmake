# Model file readers and writers, the keld. parameter table, and the KELD, VEVO and SCIP engine handles.
list(APPEND LP_EXTRA_SOURCES
    readers/lp_parser_base.cpp
    readers/lp_parser_system.cpp
    readers/mps_parser.cpp
    readers/mps_reader.cpp
    readers/mps_writer.cpp
    readers/ibm_lp_reader.cpp
    readers/ibm_lp_writer.cpp
    readers/mpsc_parser.cpp
    readers/mpsc_codes.cpp
    readers/mpsc_mps_output.cpp
    readers/mtx_parser.cpp
    readers/ztlp_parser.cpp
    keld/keld_param.cpp
    keld/keld_algorithm.cpp
    keld/keld_algorithm_impl.cpp
    keld/simplex_solver.cpp
    keld/dual_simplex.cpp
    keld/dual_model.cpp
    keld/dual_model_iteration.cpp
    keld/dual_model_verdict.cpp
    keld/dual_model_reinversion.cpp
    keld/multi_basis.cpp
)
list(APPEND LP_EXTRA_SOURCES
    vevo/vevo_param.cpp
    vevo/vevo_algorithm.cpp
    vevo/vevo_file_checks.cpp
    scip/scip_algorithm.cpp
)
