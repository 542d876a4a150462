-- Schema version 57 of the development hospital database, as the embedded database keeps it.
-- Written by `hospitaldb-create --schema-sql`; see README.md.

-- RADIOLOGY
CREATE TABLE tbBillExamListing (
    RevenueID TEXT NOT NULL,
    ItemID TEXT NOT NULL,
    Description TEXT,
    RateA NUMERIC(19,4),
    RateB NUMERIC(19,4),
    RateC NUMERIC(19,4),
    RateD NUMERIC(19,4),
    RateE NUMERIC(19,4),
    RateF NUMERIC(19,4),
    RateG NUMERIC(19,4),
    RateH NUMERIC(19,4),
    RateI NUMERIC(19,4),
    ReaderFeeA NUMERIC(19,4),
    ReaderFeeB NUMERIC(19,4),
    ReaderFeeC NUMERIC(19,4),
    ReaderFeeD NUMERIC(19,4),
    ReaderFeeE NUMERIC(19,4),
    ReaderFeeF NUMERIC(19,4),
    ReaderFeeG NUMERIC(19,4),
    HMOReaderFeeA NUMERIC(19,4),
    HMOReaderFeeB NUMERIC(19,4),
    HMOReaderFeeC NUMERIC(19,4),
    HMOReaderFeeD NUMERIC(19,4),
    HMOReaderFeeE NUMERIC(19,4),
    HMOReaderFeeF NUMERIC(19,4),
    HMOReaderFeeG NUMERIC(19,4),
    ProfFeeA NUMERIC(19,4),
    ProfFeeB NUMERIC(19,4),
    ProfFeeC NUMERIC(19,4),
    ProfFeeD NUMERIC(19,4),
    ProfFeeE NUMERIC(19,4),
    HMORateA NUMERIC(19,4),
    HMORateB NUMERIC(19,4),
    HMORateC NUMERIC(19,4),
    HMORateD NUMERIC(19,4),
    HMORateE NUMERIC(19,4),
    HMORateF NUMERIC(19,4),
    HMORateG NUMERIC(19,4),
    isFreeItem TEXT,
    ChargeCount INTEGER,
    isEmailCharge TEXT,
    OpenQuantity TEXT,
    Classification TEXT,
    FixRate TEXT,
    FORMTYPE TEXT,
    Gender TEXT,
    SectionID TEXT,
    Status TEXT,
    ReportGroup TEXT,
    ReportGroupName TEXT,
    PRIMARY KEY (RevenueID, ItemID)
);
CREATE INDEX ix_tbBillExamListing_Description ON tbBillExamListing (
    Description
);
CREATE INDEX ix_tbBillExamListing_ItemID ON tbBillExamListing (
    ItemID
);
CREATE TABLE tbBuildFilms (
    GType TEXT NOT NULL,
    Code TEXT NOT NULL,
    Description TEXT,
    Active TEXT,
    Used TEXT,
    revenue TEXT,
    Position INTEGER,
    PRIMARY KEY (GType, Code)
);
CREATE INDEX ix_tbBuildFilms_revenue_Position_Code ON tbBuildFilms (
    revenue,
    Position,
    Code
);
CREATE TABLE tbBuildInterpretExamCode (
    ItemID TEXT NOT NULL,
    Description TEXT,
    InterpretCode TEXT NOT NULL,
    RevenueID TEXT NOT NULL,
    PRIMARY KEY (RevenueID, ItemID, InterpretCode)
);
CREATE INDEX ix_tbBuildInterpretExamCode_RevenueID_InterpretCode ON tbBuildInterpretExamCode (
    RevenueID,
    InterpretCode
);
CREATE TABLE tbBuildTAT (
    revenueid TEXT NOT NULL,
    itemid TEXT NOT NULL,
    InHours TEXT,
    InMinutes TEXT,
    OutHours TEXT,
    OutMinutes TEXT,
    Active TEXT,
    UpdatedBy TEXT,
    UpdatedOn TEXT,
    PRIMARY KEY (revenueid, itemid)
);
CREATE TABLE tbCountedTables (
    TableName TEXT NOT NULL,
    HighestRow INTEGER NOT NULL,
    RowsCounted INTEGER NOT NULL,
    PRIMARY KEY (TableName)
);
CREATE TABLE tbCTInterpretation (
    code TEXT NOT NULL,
    equipment TEXT,
    PRIMARY KEY (code)
);
CREATE TABLE tbCTOpd (
    CSlip INTEGER
);
CREATE TABLE tbCTRequest (
    RequestNum INTEGER NOT NULL,
    Code TEXT,
    RefNum TEXT,
    SlipNum TEXT,
    TransDate TEXT,
    ItemID TEXT,
    Description TEXT,
    RevenueID TEXT,
    HospNum TEXT,
    IdNum TEXT,
    LastName TEXT,
    FirstName TEXT,
    MiddleName TEXT,
    RoomID TEXT,
    RequestDoctorCode TEXT,
    BirthDate TEXT,
    Sex TEXT,
    Status TEXT,
    isReleased TEXT,
    isResultOngoing TEXT,
    VerifyDate TEXT,
    ResultDate TEXT,
    editedby TEXT,
    transcribedby TEXT,
    verifiedby TEXT,
    EmailResult TEXT,
    studyUID TEXT,
    CancelReason TEXT,
    SwFin TEXT,
    PRIMARY KEY (RequestNum)
);
CREATE INDEX ix_tbCTRequest_HospNum ON tbCTRequest (
    HospNum
);
CREATE INDEX ix_tbCTRequest_IdNum ON tbCTRequest (
    IdNum
);
CREATE INDEX ix_tbCTRequest_RefNum ON tbCTRequest (
    RefNum
);
CREATE INDEX ix_tbCTRequest_TransDate ON tbCTRequest (
    TransDate
);
CREATE TABLE tbCTResult (
    RequestNum INTEGER NOT NULL,
    RevenueID TEXT NOT NULL,
    EditCount INTEGER,
    InterpretationCode TEXT,
    Interpretation TEXT,
    RadCode TEXT,
    RadCode2 TEXT,
    Verifier1 TEXT,
    Verifier2 TEXT,
    VerifyByID TEXT,
    HospNum TEXT,
    isReleased TEXT,
    PRIMARY KEY (RequestNum)
);
CREATE TABLE tbCTResultHistory (
    RequestNum INTEGER NOT NULL,
    Version INTEGER NOT NULL,
    RevenueID TEXT,
    VerifyDate TEXT,
    VerifybyID TEXT,
    Interpretation TEXT,
    Remarks TEXT,
    RadCode TEXT,
    RadCode2 TEXT,
    DoctorID TEXT,
    ResultDate TEXT,
    ExamDate TEXT,
    Reason TEXT,
    ReasonCategory TEXT,
    OtherCategory TEXT,
    EditedBy TEXT,
    SavedDate TEXT,
    ResultCode TEXT,
    Verifier1 TEXT,
    Verifier2 TEXT,
    PRIMARY KEY (RequestNum, Version)
);
CREATE TABLE tbDAV_ExamList (
    studyuid TEXT NOT NULL,
    imagestatus TEXT,
    procedure_date TEXT,
    PRIMARY KEY (studyuid)
);
CREATE TABLE tbDAVPatientEmailAddresses (
    HospNum TEXT NOT NULL,
    RefNum TEXT,
    EmailAddress TEXT,
    SortOrder INTEGER NOT NULL,
    PRIMARY KEY (HospNum, SortOrder)
);
CREATE TABLE tbDumpPrintSlipDetails (
    DumpID INTEGER PRIMARY KEY AUTOINCREMENT,
    requestNum TEXT,
    Idnum TEXT,
    Revenueid TEXT,
    userid TEXT
);
CREATE INDEX ix_tbDumpPrintSlipDetails_Idnum_userid ON tbDumpPrintSlipDetails (
    Idnum,
    userid
);
CREATE TABLE tbFingerPrint (
    Empnum TEXT NOT NULL,
    Finger TEXT NOT NULL,
    FingerPrint BLOB,
    PRIMARY KEY (Empnum, Finger)
);
CREATE TABLE tbInterpretationTable (
    Code TEXT NOT NULL,
    RevenueID TEXT NOT NULL,
    FieldName1 TEXT,
    FieldName2 TEXT,
    FieldName3 TEXT,
    FieldName4 TEXT,
    FieldName5 TEXT,
    FieldName6 TEXT,
    FieldName7 TEXT,
    FieldName8 TEXT,
    FieldName9 TEXT,
    FieldName10 TEXT,
    FieldName11 TEXT,
    FieldName12 TEXT,
    FieldName13 TEXT,
    Value0 TEXT,
    Value1 TEXT,
    Value2 TEXT,
    Value3 TEXT,
    Value4 TEXT,
    Value5 TEXT,
    Value6 TEXT,
    Value7 TEXT,
    Value8 TEXT,
    Value9 TEXT,
    Value10 TEXT,
    Value11 TEXT,
    Value12 TEXT,
    Value13 TEXT,
    Value14 TEXT,
    Value15 TEXT,
    Value16 TEXT,
    Value17 TEXT,
    Value18 TEXT,
    Value19 TEXT,
    Value20 TEXT,
    Value21 TEXT,
    Value22 TEXT,
    Value23 TEXT,
    Value24 TEXT,
    Value25 TEXT,
    Value26 TEXT,
    Value27 TEXT,
    PRIMARY KEY (RevenueID, Code)
);
CREATE TABLE tbInterpretationTempMaster (
    code TEXT NOT NULL,
    Equipment TEXT,
    PRIMARY KEY (code)
);
CREATE TABLE tbInvDefaultFilm (
    ItemID TEXT,
    FilmCode TEXT,
    RevenueID TEXT,
    DepartmentID TEXT,
    InventoryCode TEXT,
    LocationID TEXT
);
CREATE INDEX ix_tbInvDefaultFilm_ItemID ON tbInvDefaultFilm (
    ItemID
);
CREATE TABLE tblBatchLineCodes (
    lineNumber INTEGER,
    lineCode TEXT
);
CREATE TABLE tbMammoMaster (
    RequestNum INTEGER NOT NULL,
    Code TEXT,
    RefNum TEXT,
    SlipNum TEXT,
    TransDate TEXT,
    ItemID TEXT,
    Description TEXT,
    RevenueID TEXT,
    HospNum TEXT,
    IdNum TEXT,
    LastName TEXT,
    FirstName TEXT,
    MiddleName TEXT,
    RoomID TEXT,
    RequestDoctorCode TEXT,
    BirthDate TEXT,
    Sex TEXT,
    Status TEXT,
    isReleased TEXT,
    isResultOngoing TEXT,
    VerifyDate TEXT,
    ResultDate TEXT,
    editedby TEXT,
    transcribedby TEXT,
    verifiedby TEXT,
    EmailResult TEXT,
    studyUID TEXT,
    CancelReason TEXT,
    SwFin TEXT,
    swmrk TEXT,
    PRIMARY KEY (RequestNum)
);
CREATE INDEX ix_tbMammoMaster_HospNum ON tbMammoMaster (
    HospNum
);
CREATE INDEX ix_tbMammoMaster_IdNum ON tbMammoMaster (
    IdNum
);
CREATE INDEX ix_tbMammoMaster_RefNum ON tbMammoMaster (
    RefNum
);
CREATE INDEX ix_tbMammoMaster_TransDate ON tbMammoMaster (
    TransDate
);
CREATE TABLE tbMAMMOResult (
    RequestNum INTEGER NOT NULL,
    RevenueID TEXT NOT NULL,
    EditCount INTEGER,
    InterpretationCode TEXT,
    Interpretation TEXT,
    RadCode TEXT,
    RadCode2 TEXT,
    Verifier1 TEXT,
    Verifier2 TEXT,
    VerifyByID TEXT,
    HospNum TEXT,
    isReleased TEXT,
    PRIMARY KEY (RequestNum)
);
CREATE TABLE tbMAMMOResultHistory (
    RequestNum INTEGER NOT NULL,
    Version INTEGER NOT NULL,
    RevenueID TEXT,
    VerifyDate TEXT,
    VerifybyID TEXT,
    Interpretation TEXT,
    Remarks TEXT,
    RadCode TEXT,
    RadCode2 TEXT,
    DoctorID TEXT,
    ResultDate TEXT,
    ExamDate TEXT,
    Reason TEXT,
    ReasonCategory TEXT,
    OtherCategory TEXT,
    EditedBy TEXT,
    SavedDate TEXT,
    ResultCode TEXT,
    Verifier1 TEXT,
    Verifier2 TEXT,
    PRIMARY KEY (RequestNum, Version)
);
CREATE TABLE tbMammoSlip (
    RefNum INTEGER
);
CREATE TABLE tbMMInterpretation (
    code TEXT NOT NULL,
    equipment TEXT,
    PRIMARY KEY (code)
);
CREATE TABLE tbMRIInterpretation (
    code TEXT NOT NULL,
    equipment TEXT,
    PRIMARY KEY (code)
);
CREATE TABLE tbmriopd (
    CSlip INTEGER
);
CREATE TABLE tbMRIRequest (
    RequestNum INTEGER NOT NULL,
    Code TEXT,
    RefNum TEXT,
    SlipNum TEXT,
    TransDate TEXT,
    ItemID TEXT,
    Description TEXT,
    RevenueID TEXT,
    HospNum TEXT,
    IdNum TEXT,
    LastName TEXT,
    FirstName TEXT,
    MiddleName TEXT,
    RoomID TEXT,
    RequestDoctorCode TEXT,
    BirthDate TEXT,
    Sex TEXT,
    Status TEXT,
    isReleased TEXT,
    isResultOngoing TEXT,
    VerifyDate TEXT,
    ResultDate TEXT,
    editedby TEXT,
    transcribedby TEXT,
    verifiedby TEXT,
    EmailResult TEXT,
    studyUID TEXT,
    CancelReason TEXT,
    SwFin TEXT,
    PRIMARY KEY (RequestNum)
);
CREATE INDEX ix_tbMRIRequest_HospNum ON tbMRIRequest (
    HospNum
);
CREATE INDEX ix_tbMRIRequest_IdNum ON tbMRIRequest (
    IdNum
);
CREATE INDEX ix_tbMRIRequest_RefNum ON tbMRIRequest (
    RefNum
);
CREATE INDEX ix_tbMRIRequest_TransDate ON tbMRIRequest (
    TransDate
);
CREATE TABLE tbMRIResult (
    RequestNum INTEGER NOT NULL,
    RevenueID TEXT NOT NULL,
    EditCount INTEGER,
    InterpretationCode TEXT,
    Interpretation TEXT,
    RadCode TEXT,
    RadCode2 TEXT,
    Verifier1 TEXT,
    Verifier2 TEXT,
    VerifyByID TEXT,
    HospNum TEXT,
    isReleased TEXT,
    PRIMARY KEY (RequestNum)
);
CREATE TABLE tbMRIResultHistory (
    RequestNum INTEGER NOT NULL,
    Version INTEGER NOT NULL,
    RevenueID TEXT,
    VerifyDate TEXT,
    VerifybyID TEXT,
    Interpretation TEXT,
    Remarks TEXT,
    RadCode TEXT,
    RadCode2 TEXT,
    DoctorID TEXT,
    ResultDate TEXT,
    ExamDate TEXT,
    Reason TEXT,
    ReasonCategory TEXT,
    OtherCategory TEXT,
    EditedBy TEXT,
    SavedDate TEXT,
    ResultCode TEXT,
    Verifier1 TEXT,
    Verifier2 TEXT,
    PRIMARY KEY (RequestNum, Version)
);
CREATE TABLE tbNucLogBook (
    RequestNum INTEGER NOT NULL,
    RevenueID TEXT NOT NULL,
    EditCount INTEGER,
    InterpretationCode TEXT,
    Interpretation TEXT,
    RadCode TEXT,
    RadCode2 TEXT,
    Verifier1 TEXT,
    Verifier2 TEXT,
    VerifyByID TEXT,
    HospNum TEXT,
    isReleased TEXT,
    PRIMARY KEY (RequestNum)
);
CREATE TABLE tbNucMaster (
    RequestNum INTEGER NOT NULL,
    Code TEXT,
    RefNum TEXT,
    SlipNum TEXT,
    TransDate TEXT,
    ItemID TEXT,
    Description TEXT,
    RevenueID TEXT,
    HospNum TEXT,
    IdNum TEXT,
    LastName TEXT,
    FirstName TEXT,
    MiddleName TEXT,
    RoomID TEXT,
    RequestDoctorCode TEXT,
    BirthDate TEXT,
    Sex TEXT,
    Status TEXT,
    isReleased TEXT,
    isResultOngoing TEXT,
    VerifyDate TEXT,
    ResultDate TEXT,
    editedby TEXT,
    transcribedby TEXT,
    verifiedby TEXT,
    EmailResult TEXT,
    studyUID TEXT,
    CancelReason TEXT,
    SwFin TEXT,
    RequestStatus TEXT,
    PRIMARY KEY (RequestNum)
);
CREATE INDEX ix_tbNucMaster_HospNum ON tbNucMaster (
    HospNum
);
CREATE INDEX ix_tbNucMaster_IdNum ON tbNucMaster (
    IdNum
);
CREATE INDEX ix_tbNucMaster_RefNum ON tbNucMaster (
    RefNum
);
CREATE INDEX ix_tbNucMaster_TransDate ON tbNucMaster (
    TransDate
);
CREATE TABLE tbNucResultHistory (
    RequestNum INTEGER NOT NULL,
    Version INTEGER NOT NULL,
    RevenueID TEXT,
    VerifyDate TEXT,
    VerifybyID TEXT,
    Interpretation TEXT,
    Remarks TEXT,
    RadCode TEXT,
    RadCode2 TEXT,
    DoctorID TEXT,
    ResultDate TEXT,
    ExamDate TEXT,
    Reason TEXT,
    ReasonCategory TEXT,
    OtherCategory TEXT,
    EditedBy TEXT,
    SavedDate TEXT,
    ResultCode TEXT,
    Verifier1 TEXT,
    Verifier2 TEXT,
    PRIMARY KEY (RequestNum, Version)
);
CREATE TABLE tbNucSlip (
    ChargeSlip INTEGER
);
CREATE TABLE tbNUInterpretation (
    code TEXT NOT NULL,
    equipment TEXT,
    PRIMARY KEY (code)
);
CREATE TABLE tbOBInterpretation (
    code TEXT NOT NULL,
    equipment TEXT,
    PRIMARY KEY (code)
);
CREATE TABLE tbOBResultHistory (
    RequestNum INTEGER NOT NULL,
    Version INTEGER NOT NULL,
    RevenueID TEXT,
    VerifyDate TEXT,
    VerifybyID TEXT,
    Interpretation TEXT,
    Remarks TEXT,
    RadCode TEXT,
    RadCode2 TEXT,
    DoctorID TEXT,
    ResultDate TEXT,
    ExamDate TEXT,
    Reason TEXT,
    ReasonCategory TEXT,
    OtherCategory TEXT,
    EditedBy TEXT,
    SavedDate TEXT,
    ResultCode TEXT,
    Verifier1 TEXT,
    Verifier2 TEXT,
    PRIMARY KEY (RequestNum, Version)
);
CREATE TABLE tbOBULOPD (
    CSlip INTEGER
);
CREATE TABLE tbOBULRequest (
    RequestNum INTEGER NOT NULL,
    Code TEXT,
    RefNum TEXT,
    SlipNum TEXT,
    TransDate TEXT,
    ItemID TEXT,
    Description TEXT,
    RevenueID TEXT,
    HospNum TEXT,
    IdNum TEXT,
    LastName TEXT,
    FirstName TEXT,
    MiddleName TEXT,
    RoomID TEXT,
    RequestDoctorCode TEXT,
    BirthDate TEXT,
    Sex TEXT,
    Status TEXT,
    isReleased TEXT,
    isResultOngoing TEXT,
    VerifyDate TEXT,
    ResultDate TEXT,
    editedby TEXT,
    transcribedby TEXT,
    verifiedby TEXT,
    EmailResult TEXT,
    studyUID TEXT,
    CancelReason TEXT,
    SwFin TEXT,
    PRIMARY KEY (RequestNum)
);
CREATE INDEX ix_tbOBULRequest_HospNum ON tbOBULRequest (
    HospNum
);
CREATE INDEX ix_tbOBULRequest_IdNum ON tbOBULRequest (
    IdNum
);
CREATE INDEX ix_tbOBULRequest_RefNum ON tbOBULRequest (
    RefNum
);
CREATE INDEX ix_tbOBULRequest_TransDate ON tbOBULRequest (
    TransDate
);
CREATE TABLE tbOBULResult (
    RequestNum INTEGER NOT NULL,
    RevenueID TEXT NOT NULL,
    EditCount INTEGER,
    InterpretationCode TEXT,
    Interpretation TEXT,
    RadCode TEXT,
    RadCode2 TEXT,
    Verifier1 TEXT,
    Verifier2 TEXT,
    VerifyByID TEXT,
    HospNum TEXT,
    isReleased TEXT,
    PRIMARY KEY (RequestNum)
);
CREATE TABLE tbRadBG (
    BGID INTEGER PRIMARY KEY AUTOINCREMENT,
    userid TEXT,
    BGImage BLOB
);
CREATE TABLE tbRadDefaultRadiologist (
    RevenueID TEXT NOT NULL,
    Code TEXT,
    LastName TEXT,
    FirstName TEXT,
    MiddleName TEXT,
    PRIMARY KEY (RevenueID)
);
CREATE TABLE tbRadInterpretations (
    Code TEXT NOT NULL,
    RevenueID TEXT NOT NULL,
    Description TEXT,
    Interpretation TEXT,
    RadCode TEXT,
    Gender TEXT,
    Normal TEXT,
    Equipment TEXT,
    SectionID TEXT,
    ExamCode TEXT,
    PRIMARY KEY (RevenueID, Code)
);
CREATE INDEX ix_tbRadInterpretations_RevenueID_Description ON tbRadInterpretations (
    RevenueID,
    Description
);
CREATE TABLE tbRadioAccess (
    WindowsUserName TEXT NOT NULL,
    ResultEntry TEXT,
    Charging TEXT,
    PrevResults TEXT,
    PRIMARY KEY (WindowsUserName)
);
CREATE TABLE tbRadioBorrowedFilms (
    LoanID INTEGER PRIMARY KEY AUTOINCREMENT,
    LoanNum INTEGER,
    RevenueID TEXT NOT NULL,
    RequestNum INTEGER NOT NULL,
    BorrowedBy TEXT,
    Location TEXT,
    BorrowerCode TEXT,
    BorrowedUser TEXT,
    ByFolder TEXT,
    BorrowedDate TEXT,
    ReturnedBy TEXT,
    ReturnerCode TEXT,
    ReturnedUser TEXT,
    ReturnedDate TEXT,
    LastName TEXT,
    FirstName TEXT,
    MiddleName TEXT
);
CREATE INDEX ix_tbRadioBorrowedFilms_NewestFirst ON tbRadioBorrowedFilms (
    RevenueID,
    BorrowedDate,
    LoanID,
    RequestNum,
    BorrowedBy
);
CREATE INDEX ix_tbRadioBorrowedFilms_RevenueID_RequestNum ON tbRadioBorrowedFilms (
    RevenueID,
    RequestNum
);
CREATE INDEX ix_tbRadioBorrowedFilms_UpperLastName ON tbRadioBorrowedFilms (
    RevenueID,
    UPPER(COALESCE(LastName, ''))
);
CREATE TABLE tbRadioBriefHistory (
    IDNum TEXT NOT NULL,
    ChiefComplaint TEXT,
    Reason TEXT,
    SurgicalReason TEXT,
    AdmDiagnosis TEXT,
    PRIMARY KEY (IDNum)
);
CREATE TABLE tbRadioDateofProcedureDone (
    RequestNum INTEGER NOT NULL,
    deptid TEXT NOT NULL,
    HospNum TEXT,
    DateandTime TEXT,
    StartDate TEXT,
    PRIMARY KEY (RequestNum, deptid)
);
CREATE TABLE tbRadioDiscount (
    RevenueID TEXT NOT NULL,
    ItemID TEXT NOT NULL,
    DiscountType TEXT NOT NULL,
    MSSClassification TEXT NOT NULL,
    WithMarkUp TEXT NOT NULL,
    Price NUMERIC(19,4),
    Discount NUMERIC(19,4),
    PRIMARY KEY (RevenueID, ItemID, DiscountType, MSSClassification, WithMarkUp)
);
CREATE TABLE tbRadioDumpUserRights (
    EmployeeID TEXT NOT NULL,
    RightsID TEXT
);
CREATE INDEX ix_tbRadioDumpUserRights_EmployeeID ON tbRadioDumpUserRights (
    EmployeeID
);
CREATE TABLE tbRadioExamSupplies (
    LineID INTEGER PRIMARY KEY AUTOINCREMENT,
    RevenueID TEXT NOT NULL,
    ItemID TEXT NOT NULL,
    SupplyRevenueID TEXT,
    SupplyCode TEXT,
    ItemDesc TEXT,
    Quantity INTEGER,
    Location TEXT,
    InventoryCode TEXT
);
CREATE INDEX ix_tbRadioExamSupplies_RevenueID_ItemID ON tbRadioExamSupplies (
    RevenueID,
    ItemID
);
CREATE TABLE tbRadioFormFormats (
    FormType TEXT NOT NULL,
    FormDescription TEXT,
    Active TEXT,
    DepartmentID TEXT,
    PRIMARY KEY (FormType)
);
CREATE INDEX ix_tbRadioFormFormats_DepartmentID ON tbRadioFormFormats (
    DepartmentID
);
CREATE TABLE tbRadioLedger (
    LedgerID INTEGER PRIMARY KEY AUTOINCREMENT,
    EmployeeID TEXT,
    IdNum TEXT,
    RevenueID TEXT,
    PatientType TEXT,
    TransDate TEXT,
    RefNum TEXT,
    ItemID TEXT,
    Description TEXT,
    Quantity NUMERIC(19,4),
    Amount NUMERIC(19,4)
);
CREATE INDEX ix_tbRadioLedger_EmployeeID_LedgerID ON tbRadioLedger (
    EmployeeID,
    LedgerID
);
CREATE TABLE tbRadiology_UserLogin (
    LogSequence INTEGER PRIMARY KEY AUTOINCREMENT,
    EmployeeID TEXT,
    LogInDate TEXT,
    LogOutDate TEXT,
    Remarks TEXT,
    LogInfo TEXT
);
CREATE INDEX ix_tbRadiology_UserLogin_EmployeeID_LogOutDate ON tbRadiology_UserLogin (
    EmployeeID,
    LogOutDate
);
CREATE INDEX ix_tbRadiology_UserLogin_LogInDate ON tbRadiology_UserLogin (
    LogInDate
);
CREATE TABLE tbRadiologyRequests (
    RequestNum INTEGER PRIMARY KEY AUTOINCREMENT,
    RefNum TEXT,
    SlipNum TEXT,
    TransDate TEXT,
    ItemID TEXT,
    Description TEXT,
    RevenueID TEXT,
    HospNum TEXT,
    IdNum TEXT,
    LastName TEXT,
    FirstName TEXT,
    MiddleName TEXT,
    RoomID TEXT,
    RequestDoctorCode TEXT,
    BirthDate TEXT,
    Sex TEXT,
    Status TEXT,
    isReleased TEXT,
    isResultOngoing TEXT,
    VerifyDate TEXT,
    ResultDate TEXT,
    editedby TEXT,
    transcribedby TEXT,
    verifiedby TEXT,
    EmailResult TEXT,
    studyUID TEXT,
    CancelReason TEXT,
    SwFin TEXT,
    RequestKind TEXT,
    DepartmentID TEXT,
    Quantity NUMERIC(19,4),
    Amount NUMERIC(19,4),
    Classification TEXT,
    Film1 TEXT,
    Film2 TEXT,
    Film3 TEXT,
    Film4 TEXT,
    Film5 TEXT,
    Film6 TEXT,
    Film7 TEXT,
    RequestDoctorName TEXT,
    Portable TEXT,
    NurseRequestRef TEXT,
    Media TEXT,
    Creatinine TEXT,
    EKG TEXT,
    Oximeter TEXT,
    Particular TEXT,
    Relevant TEXT,
    Precaution TEXT,
    Reason TEXT,
    BriefHistory TEXT,
    StatFlag TEXT,
    StatValue TEXT,
    Reader TEXT,
    EmailCharge TEXT,
    QueueNumber TEXT,
    GType TEXT,
    UserID TEXT,
    Stat TEXT,
    isImageAvailable TEXT,
    isPeme TEXT,
    Diagnosis TEXT
);
CREATE INDEX ix_tbRadiologyRequests_CancellableNameNewest ON tbRadiologyRequests (
    RevenueID,
    UPPER(COALESCE(LastName, '')),
    RequestNum DESC) WHERE COALESCE(TRIM(Status),
    '') IN ('',
    'X'
);
CREATE INDEX ix_tbRadiologyRequests_HospNum_RevenueID_RequestNum ON tbRadiologyRequests (
    HospNum,
    RevenueID,
    RequestNum
);
CREATE INDEX ix_tbRadiologyRequests_HospNum_RevenueID_TransDate ON tbRadiologyRequests (
    HospNum,
    RevenueID,
    TransDate
);
CREATE INDEX ix_tbRadiologyRequests_IdNum_RevenueID_ItemID_TransDate ON tbRadiologyRequests (
    IdNum,
    RevenueID,
    ItemID,
    TransDate
);
CREATE INDEX ix_tbRadiologyRequests_NameNewest ON tbRadiologyRequests (
    RevenueID,
    UPPER(COALESCE(LastName, '')),
    RequestNum DESC,
    Status
);
CREATE INDEX ix_tbRadiologyRequests_RefNum ON tbRadiologyRequests (
    RefNum
);
CREATE INDEX ix_tbRadiologyRequests_RevenueID_DepartmentID_TransDate ON tbRadiologyRequests (
    RevenueID,
    DepartmentID,
    TransDate
);
CREATE INDEX ix_tbRadiologyRequests_RevenueID_Status ON tbRadiologyRequests (
    RevenueID,
    Status
);
CREATE INDEX ix_tbRadiologyRequests_RevenueID_TransDate_RequestNum ON tbRadiologyRequests (
    RevenueID,
    TransDate,
    RequestNum
);
CREATE INDEX ix_tbRadiologyRequests_SlipNum ON tbRadiologyRequests (
    SlipNum
);
CREATE INDEX ix_tbRadiologyRequests_SlipSeries ON tbRadiologyRequests (
    SUBSTR(RefNum, LENGTH(RefNum)),
    LENGTH(RefNum),
    RefNum
);
CREATE INDEX ix_tbRadiologyRequests_TransDate ON tbRadiologyRequests (
    TransDate
);
CREATE INDEX ix_tbRadiologyRequests_TrimmedRefNum ON tbRadiologyRequests (
    TRIM(COALESCE(RefNum, ''))
);
CREATE INDEX ix_tbRadiologyRequests_VerifyDate ON tbRadiologyRequests (
    VerifyDate
);
CREATE TABLE tbRadiologyResults (
    RequestNum INTEGER NOT NULL,
    RevenueID TEXT NOT NULL,
    EditCount INTEGER,
    InterpretationCode TEXT,
    Interpretation TEXT,
    RadCode TEXT,
    RadCode2 TEXT,
    HospNum TEXT,
    IdNum TEXT,
    ItemID TEXT,
    Examination TEXT,
    TransDate TEXT,
    ResultDate TEXT,
    ExamDate TEXT,
    DoctorID TEXT,
    RadCode3 TEXT,
    RadCode4 TEXT,
    RadTechID TEXT,
    RoomID TEXT,
    FileNum TEXT,
    ControlNum TEXT,
    TranscribedByID TEXT,
    EditedBy TEXT,
    VerifyByID TEXT,
    VerifyDate TEXT,
    SavedDate TEXT,
    Remarks TEXT,
    PreInterpretation TEXT,
    Measurements TEXT,
    PRIMARY KEY (RequestNum, RevenueID)
);
CREATE INDEX ix_tbRadiologyResults_HospNum ON tbRadiologyResults (
    HospNum
);
CREATE INDEX ix_tbRadiologyResults_RevenueID_ControlNum ON tbRadiologyResults (
    RevenueID,
    ControlNum
);
CREATE TABLE tbRadiologyRevenues (
    RevenueID TEXT NOT NULL,
    Form TEXT,
    Gtype TEXT,
    SectionName TEXT,
    RefNumSuffix TEXT,
    RequestTableName TEXT,
    resultTableName TEXT,
    HistoryTableName TEXT,
    Active TEXT,
    DeptNum INTEGER,
    ChargeSlipNum INTEGER,
    Description TEXT,
    Common TEXT,
    LocationID TEXT,
    PRIMARY KEY (RevenueID)
);
CREATE INDEX ix_tbRadiologyRevenues_DeptNum ON tbRadiologyRevenues (
    DeptNum
);
CREATE INDEX ix_tbRadiologyRevenues_RefNumSuffix ON tbRadiologyRevenues (
    RefNumSuffix
);
CREATE TABLE tbRadioMarkUpOptions (
    DepartmentID TEXT,
    Markup TEXT,
    Operator TEXT
);
CREATE INDEX ix_tbRadioMarkUpOptions_DepartmentID ON tbRadioMarkUpOptions (
    DepartmentID
);
CREATE TABLE tbRadioProgramAccess (
    AccessCode INTEGER PRIMARY KEY AUTOINCREMENT,
    Description TEXT,
    Status TEXT
);
CREATE INDEX ix_tbRadioProgramAccess_Description ON tbRadioProgramAccess (
    Description
);
CREATE TABLE tbRadioRequestFilms (
    RevenueID TEXT NOT NULL,
    RequestNum INTEGER NOT NULL,
    Film1 INTEGER,
    FilmWaste1 INTEGER,
    Film2 INTEGER,
    FilmWaste2 INTEGER,
    Film3 INTEGER,
    FilmWaste3 INTEGER,
    Film4 INTEGER,
    FilmWaste4 INTEGER,
    Film5 INTEGER,
    FilmWaste5 INTEGER,
    Film6 INTEGER,
    FilmWaste6 INTEGER,
    Film7 INTEGER,
    FilmWaste7 INTEGER,
    Film8 INTEGER,
    FilmWaste8 INTEGER,
    WastageCause TEXT,
    Location TEXT,
    RadTechCode TEXT,
    DoneDate TEXT,
    UpdatedBy TEXT,
    FilmsReleased TEXT,
    FilmsUserCode TEXT,
    FilmsReceivedBy TEXT,
    FilmOnly TEXT,
    ResultOnly TEXT,
    FilmResult TEXT,
    PRIMARY KEY (RevenueID, RequestNum)
);
CREATE TABLE tbRadioResult (
    UserID TEXT NOT NULL,
    AdmNum TEXT NOT NULL,
    PatientName TEXT,
    HospNum TEXT,
    RequestingPhysician TEXT,
    Examination TEXT,
    CivilStatus TEXT,
    Age TEXT,
    Sex TEXT,
    RequestNum TEXT,
    RoomNo TEXT,
    ExamDate TEXT,
    Interpretation TEXT,
    Radiologist TEXT,
    Address TEXT,
    TelNum TEXT,
    FileNum TEXT,
    ControlNum TEXT,
    Resident TEXT,
    RemarksLabel TEXT,
    Remarks TEXT,
    Verifier TEXT,
    CoRadiologist3 TEXT,
    CoRadiologist4 TEXT,
    RevenueID TEXT,
    TransDate TEXT,
    Equipment TEXT,
    Flags TEXT,
    StagedDate TEXT,
    PRIMARY KEY (UserID, AdmNum)
);
CREATE TABLE tbRadioResultFormat (
    GType TEXT NOT NULL,
    Format TEXT,
    PRIMARY KEY (GType)
);
CREATE TABLE tbRadioRevokeCharges (
    RevokeID INTEGER PRIMARY KEY AUTOINCREMENT,
    RevenueID TEXT,
    RequestNum TEXT,
    UserID TEXT,
    Reason TEXT,
    RevokeDate TEXT
);
CREATE INDEX ix_tbRadioRevokeCharges_RequestNum ON tbRadioRevokeCharges (
    RequestNum
);
CREATE TABLE tbRadioSchedule (
    SequenceNum INTEGER PRIMARY KEY AUTOINCREMENT,
    IDNum TEXT,
    RevenueID TEXT,
    ScheduleDate TEXT,
    Status TEXT,
    ItemID TEXT,
    DoctorID TEXT,
    HospNum TEXT,
    ScheduleTime TEXT,
    RefNum TEXT,
    UserID TEXT,
    EntryDate TEXT
);
CREATE INDEX ix_tbRadioSchedule_IDNum_RevenueID_Status ON tbRadioSchedule (
    IDNum,
    RevenueID,
    Status
);
CREATE INDEX ix_tbRadioSchedule_RevenueID_ScheduleDate ON tbRadioSchedule (
    RevenueID,
    ScheduleDate
);
CREATE TABLE tbRadioSection (
    RadioSectionID TEXT NOT NULL,
    RadioSection TEXT,
    departmentID TEXT,
    Status TEXT,
    PRIMARY KEY (RadioSectionID)
);
CREATE TABLE tbRadioSecuritySettings (
    SettingName TEXT NOT NULL,
    SettingValue TEXT,
    PRIMARY KEY (SettingName)
);
CREATE TABLE tbRadioSetup (
    RevenueID TEXT NOT NULL,
    CashBasis TEXT,
    Markup TEXT,
    PMarkUp TEXT,
    Operator TEXT,
    Pacs TEXT,
    company TEXT,
    CompanyMarkup TEXT,
    FileNoSetup TEXT,
    FileNumber TEXT,
    FileNoPrefix TEXT,
    Bonzi TEXT,
    Merlin TEXT,
    Dictation TEXT,
    HighestMarkUpLimit TEXT,
    HMarkUpLimitOperator TEXT,
    BeyondRegHrsMarkUp TEXT,
    BeyondRegHrsMarkUpOperator TEXT,
    BeyondRegHrsFrom TEXT,
    BeyondRegHrsTo TEXT,
    MarkUpOperator TEXT,
    ERPatientMarkUp TEXT,
    ERPatientOperator TEXT,
    HolidayMarkUp TEXT,
    HolidayOperator TEXT,
    ResultUpdateOnlyByRadiologist TEXT,
    VerifyByFingerPrint TEXT,
    ResultDLL TEXT,
    ResultFormatted TEXT,
    ExStat TEXT,
    ExPortable TEXT,
    ExBeyond TEXT,
    ExER TEXT,
    ExHoliday TEXT,
    Signature TEXT,
    ImagingReason TEXT,
    AddNurseRequests TEXT,
    CompanyRates TEXT,
    OPDRequestForm TEXT,
    CashRequestForm TEXT,
    AdmRequestForm TEXT,
    UnifiedSections TEXT,
    AutoPrintForms TEXT,
    MultipleFormat TEXT,
    SelectFormat TEXT,
    Film TEXT,
    FilmStockCard TEXT,
    ParvisaIn TEXT,
    ParvisaOut TEXT,
    ParvisaCash TEXT,
    ERIn TEXT,
    EROut TEXT,
    ERCash TEXT,
    OutsideDoctors TEXT,
    SupplyNoPrice TEXT,
    HMOFileNum TEXT,
    CashFileNum TEXT,
    ColorScheme TEXT,
    WalkIn TEXT,
    ParvisaFileNum TEXT,
    ClientForm TEXT,
    LoginID TEXT,
    ResultEdit TEXT,
    BGImage TEXT,
    ItemPF TEXT,
    ItemReader TEXT,
    ZeroSupply TEXT,
    ReasonEdit TEXT,
    VerifyByPassword TEXT,
    EditResultSameUser TEXT,
    DraftBySameUser TEXT,
    cancelRequestby TEXT,
    CancelRequestByStatus TEXT,
    EvaluCashBaseWalkIn TEXT,
    EvaluCashBaseOPD TEXT,
    EvaluCashBaseIPD TEXT,
    PACSProvider TEXT,
    AllowOPDRequest TEXT,
    AllowPrepaidRequest TEXT,
    ChargeSlipSetup TEXT,
    UpdatedBy TEXT,
    PRIMARY KEY (RevenueID)
);
CREATE TABLE tbRadioSOP (
    SOPCode TEXT NOT NULL,
    RevenueID TEXT,
    SOPTitle TEXT,
    QPNumber TEXT,
    SOPDescription TEXT,
    Department TEXT,
    PRIMARY KEY (SOPCode)
);
CREATE INDEX ix_tbRadioSOP_RevenueID ON tbRadioSOP (
    RevenueID
);
CREATE TABLE tbRadioSpecialHMORates (
    SpecialHMO TEXT NOT NULL,
    RevenueID TEXT NOT NULL,
    ItemID TEXT NOT NULL,
    Rate NUMERIC(19,4),
    PRIMARY KEY (SpecialHMO, RevenueID, ItemID)
);
CREATE TABLE tbRadioUserRights (
    EmployeeID TEXT NOT NULL,
    RadioSectionID TEXT,
    EmployeeRights TEXT,
    PRIMARY KEY (EmployeeID)
);
CREATE TABLE tbRadioUserSettings (
    ItemID INTEGER NOT NULL,
    Description TEXT,
    Status TEXT,
    PRIMARY KEY (ItemID)
);
CREATE TABLE tbRadManualBill (
    SequenceNum INTEGER PRIMARY KEY AUTOINCREMENT,
    IDNum TEXT,
    DoctorID TEXT,
    RefNum TEXT,
    Amount NUMERIC(19,4),
    TransDate TEXT,
    DateSettled TEXT,
    UserID TEXT
);
CREATE INDEX ix_tbRadManualBill_IDNum_RefNum ON tbRadManualBill (
    IDNum,
    RefNum
);
CREATE TABLE tbResultQuantitativeMeasurements (
    MeasurementID INTEGER PRIMARY KEY AUTOINCREMENT,
    ResultCaption TEXT,
    Val TEXT,
    Normal TEXT,
    RESULtCAPTION2 TEXT,
    Values2 TEXT,
    Normal2 TEXT
);
CREATE TABLE tbrissettings (
    SettingID INTEGER,
    SettingName TEXT,
    SettingValue TEXT
);
CREATE INDEX ix_tbrissettings_SettingID ON tbrissettings (
    SettingID
);
CREATE TABLE tbSchemaVersion (
    Version INTEGER NOT NULL,
    AppliedDate TEXT,
    PRIMARY KEY (Version)
);
CREATE TABLE tbULInterpretation (
    code TEXT NOT NULL,
    equipment TEXT,
    PRIMARY KEY (code)
);
CREATE TABLE tbULOpd (
    CSlip INTEGER
);
CREATE TABLE tbULRequest (
    RequestNum INTEGER NOT NULL,
    Code TEXT,
    RefNum TEXT,
    SlipNum TEXT,
    TransDate TEXT,
    ItemID TEXT,
    Description TEXT,
    RevenueID TEXT,
    HospNum TEXT,
    IdNum TEXT,
    LastName TEXT,
    FirstName TEXT,
    MiddleName TEXT,
    RoomID TEXT,
    RequestDoctorCode TEXT,
    BirthDate TEXT,
    Sex TEXT,
    Status TEXT,
    isReleased TEXT,
    isResultOngoing TEXT,
    VerifyDate TEXT,
    ResultDate TEXT,
    editedby TEXT,
    transcribedby TEXT,
    verifiedby TEXT,
    EmailResult TEXT,
    studyUID TEXT,
    CancelReason TEXT,
    SwFin TEXT,
    PRIMARY KEY (RequestNum)
);
CREATE INDEX ix_tbULRequest_HospNum ON tbULRequest (
    HospNum
);
CREATE INDEX ix_tbULRequest_IdNum ON tbULRequest (
    IdNum
);
CREATE INDEX ix_tbULRequest_RefNum ON tbULRequest (
    RefNum
);
CREATE INDEX ix_tbULRequest_TransDate ON tbULRequest (
    TransDate
);
CREATE TABLE tbULResult (
    RequestNum INTEGER NOT NULL,
    RevenueID TEXT NOT NULL,
    EditCount INTEGER,
    InterpretationCode TEXT,
    Interpretation TEXT,
    RadCode TEXT,
    RadCode2 TEXT,
    Verifier1 TEXT,
    Verifier2 TEXT,
    VerifyByID TEXT,
    HospNum TEXT,
    isReleased TEXT,
    PRIMARY KEY (RequestNum)
);
CREATE TABLE tbUltraAppointment (
    AppointmentID INTEGER PRIMARY KEY AUTOINCREMENT,
    IdNum TEXT,
    RevenueID TEXT,
    AppointmentDate TEXT,
    Status TEXT,
    PatientName TEXT,
    ExamProcedure TEXT,
    Doctor TEXT,
    AppTime TEXT,
    ContactNo TEXT,
    RecordedBy TEXT
);
CREATE INDEX ix_tbUltraAppointment_NameBook ON tbUltraAppointment (
    RevenueID,
    UPPER(PatientName),
    AppointmentDate,
    AppointmentID,
    PatientName,
    Status
);
CREATE INDEX ix_tbUltraAppointment_RevenueID_AppointmentDate ON tbUltraAppointment (
    RevenueID,
    AppointmentDate
);
CREATE INDEX ix_tbUltraAppointment_RevenueID_PatientName ON tbUltraAppointment (
    RevenueID,
    PatientName
);
CREATE TABLE tbUltraResultHistory (
    RequestNum INTEGER NOT NULL,
    Version INTEGER NOT NULL,
    RevenueID TEXT,
    VerifyDate TEXT,
    VerifybyID TEXT,
    Interpretation TEXT,
    Remarks TEXT,
    RadCode TEXT,
    RadCode2 TEXT,
    DoctorID TEXT,
    ResultDate TEXT,
    ExamDate TEXT,
    Reason TEXT,
    ReasonCategory TEXT,
    OtherCategory TEXT,
    EditedBy TEXT,
    SavedDate TEXT,
    ResultCode TEXT,
    Verifier1 TEXT,
    Verifier2 TEXT,
    PRIMARY KEY (RequestNum, Version)
);
CREATE TABLE tbXRInterpretation (
    code TEXT NOT NULL,
    equipment TEXT,
    PRIMARY KEY (code)
);
CREATE TABLE tbXROpd (
    CSlip INTEGER
);
CREATE TABLE tbXRRequest (
    RequestNum INTEGER NOT NULL,
    Code TEXT,
    RefNum TEXT,
    SlipNum TEXT,
    TransDate TEXT,
    ItemID TEXT,
    Description TEXT,
    RevenueID TEXT,
    HospNum TEXT,
    IdNum TEXT,
    LastName TEXT,
    FirstName TEXT,
    MiddleName TEXT,
    RoomID TEXT,
    RequestDoctorCode TEXT,
    BirthDate TEXT,
    Sex TEXT,
    Status TEXT,
    isReleased TEXT,
    isResultOngoing TEXT,
    VerifyDate TEXT,
    ResultDate TEXT,
    editedby TEXT,
    transcribedby TEXT,
    verifiedby TEXT,
    EmailResult TEXT,
    studyUID TEXT,
    CancelReason TEXT,
    SwFin TEXT,
    PRIMARY KEY (RequestNum)
);
CREATE INDEX ix_tbXRRequest_HospNum ON tbXRRequest (
    HospNum
);
CREATE INDEX ix_tbXRRequest_IdNum ON tbXRRequest (
    IdNum
);
CREATE INDEX ix_tbXRRequest_RefNum ON tbXRRequest (
    RefNum
);
CREATE INDEX ix_tbXRRequest_TransDate ON tbXRRequest (
    TransDate
);
CREATE TABLE tbXRResult (
    RequestNum INTEGER NOT NULL,
    RevenueID TEXT NOT NULL,
    EditCount INTEGER,
    InterpretationCode TEXT,
    Interpretation TEXT,
    RadCode TEXT,
    RadCode2 TEXT,
    Verifier1 TEXT,
    Verifier2 TEXT,
    VerifyByID TEXT,
    HospNum TEXT,
    isReleased TEXT,
    PRIMARY KEY (RequestNum)
);
CREATE TABLE tbXrResultHistory (
    RequestNum INTEGER NOT NULL,
    Version INTEGER NOT NULL,
    RevenueID TEXT,
    VerifyDate TEXT,
    VerifybyID TEXT,
    Interpretation TEXT,
    Remarks TEXT,
    RadCode TEXT,
    RadCode2 TEXT,
    DoctorID TEXT,
    ResultDate TEXT,
    ExamDate TEXT,
    Reason TEXT,
    ReasonCategory TEXT,
    OtherCategory TEXT,
    EditedBy TEXT,
    SavedDate TEXT,
    ResultCode TEXT,
    Verifier1 TEXT,
    Verifier2 TEXT,
    PRIMARY KEY (RequestNum, Version)
);

-- PATIENT_DATA
CREATE TABLE tbCashPatient (
    HospNum TEXT NOT NULL,
    LastName TEXT,
    FirstName TEXT,
    MiddleName TEXT,
    Sex TEXT,
    BirthDate TEXT,
    Age TEXT,
    CivilStatusId TEXT,
    Address1 TEXT,
    Address2 TEXT,
    Address3 TEXT,
    ZipCode TEXT,
    PRIMARY KEY (HospNum)
);
CREATE INDEX ix_tbCashPatient_LastName_FirstName ON tbCashPatient (
    LastName,
    FirstName
);
CREATE TABLE tbHospitalInfo (
    ClientName TEXT,
    Company TEXT,
    Address1 TEXT,
    IsAllowWalkInEntry TEXT,
    enableDAVPrintCSlipCashOnRequest TEXT,
    DAVIdleTimeLock TEXT,
    PDAF TEXT,
    isDAVUpdateAvail TEXT,
    OPDPassword TEXT
);
CREATE TABLE tbLastWalkInNum (
    lastopd TEXT,
    transnum TEXT
);
CREATE TABLE tbMaster (
    HospNum TEXT NOT NULL,
    LastName TEXT,
    FirstName TEXT,
    MiddleName TEXT,
    Sex TEXT,
    BirthDate TEXT,
    CivilStatus TEXT,
    TelNum TEXT,
    HouseStreet TEXT,
    Barangay TEXT,
    ZipCode TEXT,
    Town TEXT,
    Province TEXT,
    MSSClassification TEXT,
    XRayNum TEXT,
    UltraNum TEXT,
    CTNum TEXT,
    MRINum TEXT,
    MAMMONum TEXT,
    OBNum TEXT,
    NucNum TEXT,
    DiscType TEXT,
    PRIMARY KEY (HospNum)
);
CREATE INDEX ix_tbMaster_CTNum ON tbMaster (
    CTNum
);
CREATE INDEX ix_tbMaster_CTNumByDigits ON tbMaster (LENGTH(LTRIM(SUBSTR(RTRIM(CTNum, 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz -./#_()'), LENGTH(RTRIM(RTRIM(CTNum, 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz -./#_()'), '0123456789')) + 1), '0')), LTRIM(SUBSTR(RTRIM(CTNum, 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz -./#_()'), LENGTH(RTRIM(RTRIM(CTNum, 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz -./#_()'), '0123456789')) + 1), '0'), CTNum) WHERE CTNum > '';
CREATE INDEX ix_tbMaster_CTNumByParts ON tbMaster (RTRIM(RTRIM(CTNum, 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz -./#_()'), '0123456789'), LENGTH(LTRIM(SUBSTR(RTRIM(CTNum, 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz -./#_()'), LENGTH(RTRIM(RTRIM(CTNum, 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz -./#_()'), '0123456789')) + 1), '0')), LTRIM(SUBSTR(RTRIM(CTNum, 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz -./#_()'), LENGTH(RTRIM(RTRIM(CTNum, 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz -./#_()'), '0123456789')) + 1), '0'), SUBSTR(CTNum, LENGTH(RTRIM(CTNum, 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz -./#_()')) + 1), CTNum) WHERE CTNum > '';
CREATE INDEX ix_tbMaster_LastName_FirstName_HospNum_MiddleName_BirthDate ON tbMaster (
    LastName,
    FirstName,
    HospNum,
    MiddleName,
    BirthDate
);
CREATE INDEX ix_tbMaster_MAMMONum ON tbMaster (
    MAMMONum
);
CREATE INDEX ix_tbMaster_MAMMONumByDigits ON tbMaster (LENGTH(LTRIM(SUBSTR(RTRIM(MAMMONum, 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz -./#_()'), LENGTH(RTRIM(RTRIM(MAMMONum, 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz -./#_()'), '0123456789')) + 1), '0')), LTRIM(SUBSTR(RTRIM(MAMMONum, 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz -./#_()'), LENGTH(RTRIM(RTRIM(MAMMONum, 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz -./#_()'), '0123456789')) + 1), '0'), MAMMONum) WHERE MAMMONum > '';
CREATE INDEX ix_tbMaster_MAMMONumByParts ON tbMaster (RTRIM(RTRIM(MAMMONum, 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz -./#_()'), '0123456789'), LENGTH(LTRIM(SUBSTR(RTRIM(MAMMONum, 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz -./#_()'), LENGTH(RTRIM(RTRIM(MAMMONum, 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz -./#_()'), '0123456789')) + 1), '0')), LTRIM(SUBSTR(RTRIM(MAMMONum, 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz -./#_()'), LENGTH(RTRIM(RTRIM(MAMMONum, 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz -./#_()'), '0123456789')) + 1), '0'), SUBSTR(MAMMONum, LENGTH(RTRIM(MAMMONum, 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz -./#_()')) + 1), MAMMONum) WHERE MAMMONum > '';
CREATE INDEX ix_tbMaster_MRINum ON tbMaster (
    MRINum
);
CREATE INDEX ix_tbMaster_MRINumByDigits ON tbMaster (LENGTH(LTRIM(SUBSTR(RTRIM(MRINum, 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz -./#_()'), LENGTH(RTRIM(RTRIM(MRINum, 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz -./#_()'), '0123456789')) + 1), '0')), LTRIM(SUBSTR(RTRIM(MRINum, 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz -./#_()'), LENGTH(RTRIM(RTRIM(MRINum, 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz -./#_()'), '0123456789')) + 1), '0'), MRINum) WHERE MRINum > '';
CREATE INDEX ix_tbMaster_MRINumByParts ON tbMaster (RTRIM(RTRIM(MRINum, 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz -./#_()'), '0123456789'), LENGTH(LTRIM(SUBSTR(RTRIM(MRINum, 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz -./#_()'), LENGTH(RTRIM(RTRIM(MRINum, 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz -./#_()'), '0123456789')) + 1), '0')), LTRIM(SUBSTR(RTRIM(MRINum, 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz -./#_()'), LENGTH(RTRIM(RTRIM(MRINum, 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz -./#_()'), '0123456789')) + 1), '0'), SUBSTR(MRINum, LENGTH(RTRIM(MRINum, 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz -./#_()')) + 1), MRINum) WHERE MRINum > '';
CREATE INDEX ix_tbMaster_NameNotInCapitals ON tbMaster (
    UPPER(COALESCE(LastName, '') || ', ' || COALESCE(FirstName, '')),
    LastName,
    FirstName,
    HospNum,
    MiddleName) WHERE (LastName <> UPPER(LastName) OR FirstName <> UPPER(FirstName)
);
CREATE INDEX ix_tbMaster_NamesByKey ON tbMaster (
    HospNum,
    LastName,
    FirstName,
    MiddleName
);
CREATE INDEX ix_tbMaster_NucNum ON tbMaster (
    NucNum
);
CREATE INDEX ix_tbMaster_NucNumByDigits ON tbMaster (LENGTH(LTRIM(SUBSTR(RTRIM(NucNum, 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz -./#_()'), LENGTH(RTRIM(RTRIM(NucNum, 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz -./#_()'), '0123456789')) + 1), '0')), LTRIM(SUBSTR(RTRIM(NucNum, 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz -./#_()'), LENGTH(RTRIM(RTRIM(NucNum, 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz -./#_()'), '0123456789')) + 1), '0'), NucNum) WHERE NucNum > '';
CREATE INDEX ix_tbMaster_NucNumByParts ON tbMaster (RTRIM(RTRIM(NucNum, 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz -./#_()'), '0123456789'), LENGTH(LTRIM(SUBSTR(RTRIM(NucNum, 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz -./#_()'), LENGTH(RTRIM(RTRIM(NucNum, 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz -./#_()'), '0123456789')) + 1), '0')), LTRIM(SUBSTR(RTRIM(NucNum, 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz -./#_()'), LENGTH(RTRIM(RTRIM(NucNum, 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz -./#_()'), '0123456789')) + 1), '0'), SUBSTR(NucNum, LENGTH(RTRIM(NucNum, 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz -./#_()')) + 1), NucNum) WHERE NucNum > '';
CREATE INDEX ix_tbMaster_OBNum ON tbMaster (
    OBNum
);
CREATE INDEX ix_tbMaster_OBNumByDigits ON tbMaster (LENGTH(LTRIM(SUBSTR(RTRIM(OBNum, 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz -./#_()'), LENGTH(RTRIM(RTRIM(OBNum, 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz -./#_()'), '0123456789')) + 1), '0')), LTRIM(SUBSTR(RTRIM(OBNum, 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz -./#_()'), LENGTH(RTRIM(RTRIM(OBNum, 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz -./#_()'), '0123456789')) + 1), '0'), OBNum) WHERE OBNum > '';
CREATE INDEX ix_tbMaster_OBNumByParts ON tbMaster (RTRIM(RTRIM(OBNum, 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz -./#_()'), '0123456789'), LENGTH(LTRIM(SUBSTR(RTRIM(OBNum, 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz -./#_()'), LENGTH(RTRIM(RTRIM(OBNum, 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz -./#_()'), '0123456789')) + 1), '0')), LTRIM(SUBSTR(RTRIM(OBNum, 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz -./#_()'), LENGTH(RTRIM(RTRIM(OBNum, 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz -./#_()'), '0123456789')) + 1), '0'), SUBSTR(OBNum, LENGTH(RTRIM(OBNum, 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz -./#_()')) + 1), OBNum) WHERE OBNum > '';
CREATE INDEX ix_tbMaster_UltraNum ON tbMaster (
    UltraNum
);
CREATE INDEX ix_tbMaster_UltraNumByDigits ON tbMaster (LENGTH(LTRIM(SUBSTR(RTRIM(UltraNum, 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz -./#_()'), LENGTH(RTRIM(RTRIM(UltraNum, 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz -./#_()'), '0123456789')) + 1), '0')), LTRIM(SUBSTR(RTRIM(UltraNum, 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz -./#_()'), LENGTH(RTRIM(RTRIM(UltraNum, 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz -./#_()'), '0123456789')) + 1), '0'), UltraNum) WHERE UltraNum > '';
CREATE INDEX ix_tbMaster_UltraNumByParts ON tbMaster (RTRIM(RTRIM(UltraNum, 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz -./#_()'), '0123456789'), LENGTH(LTRIM(SUBSTR(RTRIM(UltraNum, 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz -./#_()'), LENGTH(RTRIM(RTRIM(UltraNum, 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz -./#_()'), '0123456789')) + 1), '0')), LTRIM(SUBSTR(RTRIM(UltraNum, 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz -./#_()'), LENGTH(RTRIM(RTRIM(UltraNum, 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz -./#_()'), '0123456789')) + 1), '0'), SUBSTR(UltraNum, LENGTH(RTRIM(UltraNum, 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz -./#_()')) + 1), UltraNum) WHERE UltraNum > '';
CREATE INDEX ix_tbMaster_UpperName ON tbMaster (
    UPPER(COALESCE(LastName, '') || ', ' || COALESCE(FirstName, '')),
    LastName,
    FirstName,
    HospNum,
    MiddleName
);
CREATE INDEX ix_tbMaster_XRayNum ON tbMaster (
    XRayNum
);
CREATE INDEX ix_tbMaster_XRayNumByDigits ON tbMaster (LENGTH(LTRIM(SUBSTR(RTRIM(XRayNum, 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz -./#_()'), LENGTH(RTRIM(RTRIM(XRayNum, 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz -./#_()'), '0123456789')) + 1), '0')), LTRIM(SUBSTR(RTRIM(XRayNum, 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz -./#_()'), LENGTH(RTRIM(RTRIM(XRayNum, 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz -./#_()'), '0123456789')) + 1), '0'), XRayNum) WHERE XRayNum > '';
CREATE INDEX ix_tbMaster_XRayNumByParts ON tbMaster (RTRIM(RTRIM(XRayNum, 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz -./#_()'), '0123456789'), LENGTH(LTRIM(SUBSTR(RTRIM(XRayNum, 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz -./#_()'), LENGTH(RTRIM(RTRIM(XRayNum, 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz -./#_()'), '0123456789')) + 1), '0')), LTRIM(SUBSTR(RTRIM(XRayNum, 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz -./#_()'), LENGTH(RTRIM(RTRIM(XRayNum, 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz -./#_()'), '0123456789')) + 1), '0'), SUBSTR(XRayNum, LENGTH(RTRIM(XRayNum, 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz -./#_()')) + 1), XRayNum) WHERE XRayNum > '';
CREATE TABLE tbOPDCommunicationFile (
    CommID INTEGER PRIMARY KEY AUTOINCREMENT,
    IdNum TEXT,
    RevenueID TEXT,
    RequestDate TEXT,
    Printed TEXT,
    Prepaid TEXT,
    Processed TEXT,
    HospNum TEXT,
    RequestNum TEXT,
    ItemID TEXT,
    Quantity NUMERIC(19,4),
    Amount NUMERIC(19,4),
    RefNum TEXT,
    RequestedBy TEXT
);
CREATE INDEX ix_tbOPDCommunicationFile_IdNum_RequestNum ON tbOPDCommunicationFile (
    IdNum,
    RequestNum
);
CREATE INDEX ix_tbOPDCommunicationFile_NotPrepaidByDate ON tbOPDCommunicationFile (RevenueID, RequestDate, CommID, HospNum) WHERE COALESCE(Prepaid, '') <> 'Y';
CREATE INDEX ix_tbOPDCommunicationFile_NotPrepaidByPatient ON tbOPDCommunicationFile (HospNum, RevenueID, RequestDate, CommID) WHERE COALESCE(Prepaid, '') <> 'Y';
CREATE INDEX ix_tbOPDCommunicationFile_Prepaid_RequestDate ON tbOPDCommunicationFile (
    Prepaid,
    RequestDate
);
CREATE INDEX ix_tbOPDCommunicationFile_PrepaidWaiting ON tbOPDCommunicationFile (
    RevenueID,
    RequestDate,
    CommID) WHERE Prepaid = 'Y' AND (Processed IS NULL OR Processed <> 'Y'
);
CREATE INDEX ix_tbOPDCommunicationFile_RevenueID_Prepaid_Processed ON tbOPDCommunicationFile (
    RevenueID,
    Prepaid,
    Processed
);
CREATE INDEX ix_tbOPDCommunicationFile_RevenueID_Printed ON tbOPDCommunicationFile (
    RevenueID,
    Printed
);
CREATE INDEX ix_tbOPDCommunicationFile_RevenueID_RequestDate_CommID ON tbOPDCommunicationFile (
    RevenueID,
    RequestDate,
    CommID
);
CREATE INDEX ix_tbOPDCommunicationFile_Unprinted ON tbOPDCommunicationFile (RevenueID, RequestDate, CommID) WHERE COALESCE(Prepaid, '') <> 'Y' AND COALESCE(Printed, '') <> 'Y';
CREATE TABLE tbOPDNumberSeries (
    Series TEXT NOT NULL,
    LastNumber INTEGER,
    PRIMARY KEY (Series)
);
CREATE TABLE tbOutPatient (
    IDNum TEXT NOT NULL,
    HospNum TEXT,
    DoctorID1 TEXT,
    OPDStatus TEXT,
    Latecharges TEXT,
    Parvisa TEXT,
    PatientClass TEXT,
    RateType TEXT,
    BillingDate TEXT,
    CompanyClassID TEXT,
    AdmDate TEXT,
    DcrDate TEXT,
    CDFPaid NUMERIC(19,4),
    PRIMARY KEY (IDNum)
);
CREATE INDEX ix_tbOutPatient_Billed ON tbOutPatient (HospNum, IDNum, AdmDate, DcrDate, BillingDate) WHERE BillingDate IS NOT NULL AND BillingDate <> '';
CREATE INDEX ix_tbOutPatient_HospNum_IDNum_DoctorID1 ON tbOutPatient (
    HospNum,
    IDNum,
    DoctorID1
);
CREATE INDEX ix_tbOutPatient_UpperHospNum ON tbOutPatient (
    UPPER(HospNum)
);
CREATE INDEX ix_tbOutPatient_UpperIDNum ON tbOutPatient (
    UPPER(IDNum)
);
CREATE TABLE tbOutPatientHistory (
    IDNum TEXT NOT NULL,
    ChiefComplaints TEXT
);
CREATE INDEX ix_tbOutPatientHistory_IDNum ON tbOutPatientHistory (
    IDNum
);
CREATE TABLE tbPatient (
    IDNum TEXT NOT NULL,
    HospNum TEXT,
    AttendingDR1 TEXT,
    RoomID TEXT,
    StationID TEXT,
    Latecharges TEXT,
    PatientClass TEXT,
    PackageID TEXT,
    AdmDate TEXT,
    DcrDate TEXT,
    BillingDate TEXT,
    ERNum TEXT,
    PRIMARY KEY (IDNum)
);
CREATE INDEX ix_tbPatient_Billed ON tbPatient (HospNum, IDNum, RoomID, AdmDate, DcrDate, BillingDate) WHERE BillingDate IS NOT NULL AND BillingDate <> '';
CREATE INDEX ix_tbPatient_DcrDate ON tbPatient (
    DcrDate
);
CREATE INDEX ix_tbPatient_HospNum_IDNum_RoomID_AttendingDR1 ON tbPatient (
    HospNum,
    IDNum,
    RoomID,
    AttendingDR1
);
CREATE INDEX ix_tbPatient_UpperHospNum ON tbPatient (
    UPPER(HospNum)
);
CREATE INDEX ix_tbPatient_UpperIDNum ON tbPatient (
    UPPER(IDNum)
);
CREATE TABLE tbPatient2 (
    IDNum TEXT NOT NULL,
    OkeyXray TEXT,
    OkeyCT TEXT,
    OkeyUltra TEXT,
    OkeyMRI TEXT,
    OkeyMM TEXT,
    OkeyOB TEXT,
    OkeyNu TEXT,
    OkeyPH TEXT,
    AskCashbasis TEXT,
    AdmissionTypeID TEXT,
    PRIMARY KEY (IDNum)
);
CREATE INDEX ix_tbPatient2_IDNum_AdmissionTypeID ON tbPatient2 (
    IDNum,
    AdmissionTypeID
);
CREATE TABLE tbPatientAccount (
    IDNum TEXT NOT NULL,
    AccountNum TEXT,
    Company TEXT,
    HMOClass TEXT,
    SpecialHMO TEXT,
    FundCompany TEXT,
    OldBalance NUMERIC(19,4),
    PRIMARY KEY (IDNum)
);
CREATE TABLE tbPatientHistory (
    IDNum TEXT NOT NULL,
    ChiefComplaint TEXT,
    BriefHistory TEXT,
    AdmDiagnosis TEXT
);
CREATE INDEX ix_tbPatientHistory_IDNum ON tbPatientHistory (
    IDNum
);
CREATE TABLE tbPatientPhoto (
    HospNum TEXT NOT NULL,
    Photo BLOB,
    PRIMARY KEY (HospNum)
);

-- BUILD_FILE
CREATE TABLE tbBuildUserUpdateLog (
    LogID INTEGER PRIMARY KEY AUTOINCREMENT,
    EmployeeID TEXT,
    Form TEXT,
    Activity TEXT,
    LogDate TEXT
);
CREATE INDEX ix_tbBuildUserUpdateLog_EmployeeID ON tbBuildUserUpdateLog (
    EmployeeID
);
CREATE INDEX ix_tbBuildUserUpdateLog_LogDate ON tbBuildUserUpdateLog (
    LogDate
);
CREATE TABLE tbCoAddress (
    ZipCode TEXT NOT NULL,
    Town TEXT,
    Province TEXT,
    PRIMARY KEY (ZipCode)
);
CREATE INDEX ix_tbCoAddress_Town ON tbCoAddress (
    Town
);
CREATE TABLE tbCoCTExam (
    CTExamID TEXT NOT NULL,
    Description TEXT,
    RateA NUMERIC(19,4),
    RateB NUMERIC(19,4),
    RateC NUMERIC(19,4),
    RateD NUMERIC(19,4),
    RateE NUMERIC(19,4),
    RateF NUMERIC(19,4),
    RateG NUMERIC(19,4),
    RateH NUMERIC(19,4),
    FixRate TEXT,
    Classification TEXT,
    OpenQuantity TEXT,
    MaxQty TEXT,
    isSupply TEXT,
    PRIMARY KEY (CTExamID)
);
CREATE INDEX ix_tbCoCTExam_UpperDescription ON tbCoCTExam (
    UPPER(Description)
);
CREATE TABLE tbCoDoctor (
    DoctorID TEXT NOT NULL,
    userid TEXT,
    Radiologist TEXT,
    Title TEXT,
    LastName TEXT,
    FirstName TEXT,
    MiddleName TEXT,
    Resident TEXT,
    Sonologist TEXT,
    PRIMARY KEY (DoctorID)
);
CREATE INDEX ix_tbCoDoctor_LastName ON tbCoDoctor (
    LastName
);
CREATE INDEX ix_tbCoDoctor_UpperLastName ON tbCoDoctor (
    UPPER(LastName)
);
CREATE INDEX ix_tbCoDoctor_userid ON tbCoDoctor (
    userid
);
CREATE TABLE tbCoDosage (
    DosageCode TEXT NOT NULL,
    DosageName TEXT,
    Frequency TEXT,
    PRIMARY KEY (DosageCode)
);
CREATE TABLE tbCoExecutivePackage (
    PackageID TEXT NOT NULL,
    Package TEXT,
    PRIMARY KEY (PackageID)
);
CREATE TABLE tbcoHolidays (
    HolidayDate TEXT,
    HolidayName TEXT,
    isFixed TEXT
);
CREATE INDEX ix_tbcoHolidays_HolidayDate ON tbcoHolidays (
    HolidayDate
);
CREATE TABLE TBCOHSEXAM (
    HSEXAMID TEXT NOT NULL,
    Description TEXT,
    ProfFeeA NUMERIC(19,4),
    ProfFeeB NUMERIC(19,4),
    ProfFeeC NUMERIC(19,4),
    ProfFeeD NUMERIC(19,4),
    ProfFeeE NUMERIC(19,4),
    PRIMARY KEY (HSEXAMID)
);
CREATE TABLE tbCoNucExam (
    NucExamID TEXT NOT NULL,
    Description TEXT,
    RateA NUMERIC(19,4),
    RateB NUMERIC(19,4),
    RateC NUMERIC(19,4),
    RateD NUMERIC(19,4),
    RateE NUMERIC(19,4),
    RateF NUMERIC(19,4),
    RateG NUMERIC(19,4),
    RateH NUMERIC(19,4),
    FixRate TEXT,
    Classification TEXT,
    OpenQuantity TEXT,
    MaxQty TEXT,
    isSupply TEXT,
    PRIMARY KEY (NucExamID)
);
CREATE INDEX ix_tbCoNucExam_UpperDescription ON tbCoNucExam (
    UPPER(Description)
);
CREATE TABLE tbCoOtherRevenue (
    OtherSectionID TEXT NOT NULL,
    OtherRevenueID TEXT NOT NULL,
    Description TEXT,
    OpenQuantity TEXT,
    MaxQty TEXT,
    isSupply TEXT,
    PRIMARY KEY (OtherSectionID, OtherRevenueID)
);
CREATE TABLE tbCoRadTech (
    RadTechID TEXT NOT NULL,
    LastName TEXT,
    FirstName TEXT,
    MiddleName TEXT,
    Status TEXT,
    PRIMARY KEY (RadTechID)
);
CREATE INDEX ix_tbCoRadTech_UpperLastName ON tbCoRadTech (
    UPPER(LastName)
);
CREATE TABLE tbCoRevenueCode (
    RevenueID TEXT NOT NULL,
    ItemName TEXT,
    DepartmentCode TEXT,
    LocationID TEXT,
    RecordStatus TEXT,
    risactive TEXT,
    StockCardRevenueID TEXT,
    XRActive TEXT,
    CTActive TEXT,
    USActive TEXT,
    MRIActive TEXT,
    MAMMOActive TEXT,
    OBActive TEXT,
    NUCActive TEXT,
    WithItems TEXT,
    AccountCode TEXT,
    GroupCode TEXT,
    SearchInventory TEXT,
    CashCommunication TEXT,
    InvCode TEXT,
    PRIMARY KEY (RevenueID)
);
CREATE INDEX ix_tbCoRevenueCode_DepartmentCode ON tbCoRevenueCode (
    DepartmentCode
);
CREATE INDEX ix_tbCoRevenueCode_UpperItemName ON tbCoRevenueCode (
    UPPER(ItemName)
);
CREATE TABLE tbCoRoom (
    RoomID TEXT NOT NULL,
    RoomClassID TEXT,
    RoomRate NUMERIC(19,4),
    PRIMARY KEY (RoomID)
);
CREATE TABLE tbCoUltraExam (
    UltraExamID TEXT NOT NULL,
    Description TEXT,
    RateA NUMERIC(19,4),
    RateB NUMERIC(19,4),
    RateC NUMERIC(19,4),
    RateD NUMERIC(19,4),
    RateE NUMERIC(19,4),
    RateF NUMERIC(19,4),
    RateG NUMERIC(19,4),
    RateH NUMERIC(19,4),
    FixRate TEXT,
    Classification TEXT,
    OpenQuantity TEXT,
    MaxQty TEXT,
    isSupply TEXT,
    PRIMARY KEY (UltraExamID)
);
CREATE INDEX ix_tbCoUltraExam_UpperDescription ON tbCoUltraExam (
    UPPER(Description)
);
CREATE TABLE tbCoXRayExam (
    XRayExamID TEXT NOT NULL,
    Description TEXT,
    RateA NUMERIC(19,4),
    RateB NUMERIC(19,4),
    RateC NUMERIC(19,4),
    RateD NUMERIC(19,4),
    RateE NUMERIC(19,4),
    RateF NUMERIC(19,4),
    RateG NUMERIC(19,4),
    RateH NUMERIC(19,4),
    FixRate TEXT,
    Classification TEXT,
    OpenQuantity TEXT,
    MaxQty TEXT,
    isSupply TEXT,
    PRIMARY KEY (XRayExamID)
);
CREATE INDEX ix_tbCoXRayExam_UpperDescription ON tbCoXRayExam (
    UPPER(Description)
);

-- BILLING
CREATE TABLE tbAssessmentNum (
    AssessmentNum INTEGER
);
CREATE TABLE tbBillCharges (
    ChargeID INTEGER PRIMARY KEY AUTOINCREMENT,
    PatientType TEXT,
    ChargeKind TEXT,
    RefNum TEXT,
    IdNum TEXT,
    HospNum TEXT,
    RevenueID TEXT,
    ItemID TEXT,
    DoctorID TEXT,
    Quantity NUMERIC(19,4),
    Amount NUMERIC(19,4),
    AccountNum TEXT,
    UserID TEXT,
    TransDate TEXT,
    ReversalOf INTEGER
);
CREATE INDEX ix_tbBillCharges_IdNum ON tbBillCharges (
    IdNum
);
CREATE INDEX ix_tbBillCharges_IdNum_RevenueID ON tbBillCharges (
    IdNum,
    RevenueID
);
CREATE INDEX ix_tbBillCharges_RefNum ON tbBillCharges (
    RefNum
);
CREATE INDEX ix_tbBillCharges_ReversalOf ON tbBillCharges (
    ReversalOf
);
CREATE INDEX ix_tbBillCharges_SlipSeries ON tbBillCharges (
    SUBSTR(RefNum, LENGTH(RefNum)),
    LENGTH(RefNum),
    RefNum
);
CREATE TABLE tbBillDailyBill (
    PaymentID INTEGER PRIMARY KEY AUTOINCREMENT,
    IDNum TEXT,
    HospNum TEXT,
    RefNum TEXT,
    RevenueID TEXT,
    ItemID TEXT,
    Amount NUMERIC(19,4),
    TransDate TEXT,
    PaymentType TEXT,
    UserID TEXT
);
CREATE INDEX ix_tbBillDailyBill_IDNum_RefNum ON tbBillDailyBill (
    IDNum,
    RefNum
);
CREATE INDEX ix_tbBillDailyBill_IDNum_RevenueID_ItemID ON tbBillDailyBill (
    IDNum,
    RevenueID,
    ItemID
);
CREATE TABLE tbBillOPDailyOut (
    PaymentID INTEGER PRIMARY KEY AUTOINCREMENT,
    IDNum TEXT,
    HospNum TEXT,
    RefNum TEXT,
    RevenueID TEXT,
    ItemID TEXT,
    Amount NUMERIC(19,4),
    TransDate TEXT,
    PaymentType TEXT,
    UserID TEXT
);
CREATE INDEX ix_tbBillOPDailyOut_IDNum_RefNum ON tbBillOPDailyOut (
    IDNum,
    RefNum
);
CREATE INDEX ix_tbBillOPDailyOut_IDNum_RevenueID_ItemID ON tbBillOPDailyOut (
    IDNum,
    RevenueID,
    ItemID
);
CREATE TABLE tbCashAssessment (
    AssessID INTEGER PRIMARY KEY AUTOINCREMENT,
    refnum TEXT,
    HospNum TEXT,
    Name TEXT,
    TransDate TEXT,
    DepartmentID TEXT,
    RevenueID TEXT,
    ItemID TEXT,
    ORNumber TEXT,
    RecordStatus TEXT,
    ChargedDate TEXT,
    Gtype TEXT,
    Quantity TEXT,
    Amount NUMERIC(19,4),
    UserID TEXT,
    IDNum TEXT,
    DoctorID TEXT,
    DoctorName TEXT,
    Reason TEXT,
    BriefHistory TEXT,
    Remarks TEXT,
    ReaderID TEXT,
    EmailCharge TEXT,
    QueueNumber TEXT,
    Film1 TEXT,
    Film2 TEXT,
    Film3 TEXT,
    Film4 TEXT,
    Film5 TEXT,
    Film6 TEXT,
    Film7 TEXT,
    Price NUMERIC(19,4)
);
CREATE INDEX ix_tbCashAssessment_ChargedDate ON tbCashAssessment (
    ChargedDate
);
CREATE INDEX ix_tbCashAssessment_HospNum ON tbCashAssessment (
    HospNum
);
CREATE INDEX ix_tbCashAssessment_Name_TransDate_AssessID ON tbCashAssessment (
    Name,
    TransDate,
    AssessID
);
CREATE INDEX ix_tbCashAssessment_NameNotInCapitals ON tbCashAssessment (
    UPPER(Name),
    ChargedDate,
    Name,
    ORNumber,
    HospNum,
    RevenueID,
    TransDate) WHERE Name <> UPPER(Name
);
CREATE INDEX ix_tbCashAssessment_ORNumber ON tbCashAssessment (
    ORNumber
);
CREATE INDEX ix_tbCashAssessment_refnum ON tbCashAssessment (
    refnum
);
CREATE INDEX ix_tbCashAssessment_RevenueID ON tbCashAssessment (
    RevenueID
);
CREATE INDEX ix_tbCashAssessment_TransDate ON tbCashAssessment (
    TransDate
);
CREATE INDEX ix_tbCashAssessment_Uncharged ON tbCashAssessment (
    ChargedDate,
    Name,
    ORNumber,
    HospNum,
    RevenueID,
    TransDate
);
CREATE TABLE tbCoCompany (
    CompanyID TEXT NOT NULL,
    Company TEXT,
    HMO TEXT,
    PRIMARY KEY (CompanyID)
);
CREATE INDEX ix_tbCoCompany_UpperCompany ON tbCoCompany (
    UPPER(Company)
);
CREATE TABLE tbParsReceivableOtherInfo (
    IDNum TEXT NOT NULL,
    OtherInfo TEXT,
    UpdatedDate TEXT,
    PRIMARY KEY (IDNum)
);
CREATE TABLE tbPDAFAllocation (
    AllocationID INTEGER PRIMARY KEY AUTOINCREMENT,
    HospNum TEXT,
    RevenueID TEXT,
    FundCompany TEXT,
    Allocation NUMERIC(19,4),
    Balance NUMERIC(19,4),
    AccountNum TEXT
);
CREATE INDEX ix_tbPDAFAllocation_HospNum_RevenueID ON tbPDAFAllocation (
    HospNum,
    RevenueID
);
CREATE TABLE tbPDAFPayment (
    PaymentID INTEGER PRIMARY KEY AUTOINCREMENT,
    AllocationID INTEGER,
    AccountNum TEXT,
    DeptID TEXT,
    DrCr TEXT,
    HospNum TEXT,
    IdNum TEXT,
    ItemID TEXT,
    RefNum TEXT,
    RevenueID TEXT,
    Amount NUMERIC(19,4),
    UserID TEXT,
    TransDate TEXT,
    ReversalOf INTEGER
);
CREATE INDEX ix_tbPDAFPayment_RefNum ON tbPDAFPayment (
    RefNum
);

-- STATION
CREATE TABLE tbNurseCommunicationFile (
    RequestNum INTEGER PRIMARY KEY AUTOINCREMENT,
    IdNum TEXT,
    RevenueID TEXT,
    RequestDate TEXT,
    Status TEXT,
    ChargedDate TEXT,
    Stat TEXT,
    Remarks TEXT,
    reason TEXT,
    HospNum TEXT,
    ItemID TEXT,
    StationID TEXT,
    PatientType TEXT,
    DoctorID TEXT,
    RequestedBy TEXT,
    isPortable TEXT,
    Revoke_UserID TEXT
);
CREATE INDEX ix_tbNurseCommunicationFile_IdNum_ItemID ON tbNurseCommunicationFile (
    IdNum,
    ItemID
);
CREATE INDEX ix_tbNurseCommunicationFile_RevenueID_Status ON tbNurseCommunicationFile (
    RevenueID,
    Status
);
CREATE INDEX ix_tbNurseCommunicationFile_Status ON tbNurseCommunicationFile (
    Status
);
CREATE INDEX ix_tbNurseCommunicationFile_WaitingByDate ON tbNurseCommunicationFile (RevenueID, RequestDate, RequestNum) WHERE Status IS NULL OR Status = 'P';
CREATE INDEX ix_tbNurseCommunicationFile_WaitingByPatient ON tbNurseCommunicationFile (HospNum, RevenueID, RequestDate, RequestNum) WHERE Status IS NULL OR Status = 'P';
CREATE INDEX ix_tbNurseCommunicationFile_WaitingPatientsByDate ON tbNurseCommunicationFile (RevenueID, RequestDate, RequestNum, HospNum) WHERE COALESCE(Status, 'P') = 'P';
CREATE TABLE tbNurseDischargeNotice (
    NoticeID INTEGER PRIMARY KEY AUTOINCREMENT,
    IdNum TEXT,
    RevenueID TEXT,
    NoticeDate TEXT,
    Cleared TEXT,
    DischargeNurse TEXT,
    OrderedDate TEXT,
    Remarks TEXT,
    ClearDate TEXT,
    UserID TEXT,
    ClearRemarks TEXT
);
CREATE INDEX ix_tbNurseDischargeNotice_IdNum_RevenueID ON tbNurseDischargeNotice (
    IdNum,
    RevenueID
);
CREATE INDEX ix_tbNurseDischargeNotice_NoticeDate ON tbNurseDischargeNotice (
    NoticeDate
);
CREATE INDEX ix_tbNurseDischargeNotice_RevenueID ON tbNurseDischargeNotice (
    RevenueID
);
CREATE TABLE tbNurseLogBook (
    LogID INTEGER PRIMARY KEY AUTOINCREMENT,
    HospNum TEXT,
    IdNum TEXT,
    PatientType TEXT,
    ItemID TEXT,
    Amount NUMERIC(19,4),
    Quantity TEXT,
    Frequency TEXT,
    RevenueID TEXT,
    RequestDate TEXT,
    ProcessRevenueID TEXT,
    DoctorID TEXT,
    RoomID TEXT,
    UserID TEXT,
    Remarks TEXT,
    Description TEXT,
    DepartmentID TEXT,
    RecordStatus TEXT,
    ItemType TEXT,
    Discount TEXT,
    Package TEXT,
    Cancelled TEXT,
    Posted INTEGER,
    RequestNum TEXT,
    ProcessBy TEXT
);
CREATE INDEX ix_tbNurseLogBook_IdNum_ItemID ON tbNurseLogBook (
    IdNum,
    ItemID
);
CREATE INDEX ix_tbNurseLogBook_RequestNum ON tbNurseLogBook (
    RequestNum
);
CREATE TABLE tbNurseRequestItems (
    ItemRequestID INTEGER PRIMARY KEY AUTOINCREMENT,
    IdNum TEXT,
    ItemID TEXT,
    DepartmentID TEXT,
    RequestDate TEXT,
    ProcessDate TEXT,
    RevokedDate TEXT
);
CREATE INDEX ix_tbNurseRequestItems_IdNum_ItemID_DepartmentID ON tbNurseRequestItems (
    IdNum,
    ItemID,
    DepartmentID
);

-- PASSWORD
CREATE TABLE tbPasswordMain (
    EmployeeID TEXT NOT NULL,
    LastName TEXT,
    FirstName TEXT,
    MiddleName TEXT,
    OriginalDepartment INTEGER NOT NULL,
    PRIMARY KEY (EmployeeID, OriginalDepartment)
);
CREATE INDEX ix_tbPasswordMain_OriginalDepartment ON tbPasswordMain (
    OriginalDepartment
);
CREATE INDEX ix_tbPasswordMain_UpperLastName ON tbPasswordMain (
    UPPER(LastName)
);
CREATE TABLE tbUserAccount (
    EmployeeID TEXT NOT NULL,
    PasswordHash TEXT,
    EmployeeName TEXT,
    Initial TEXT,
    SystemSettings TEXT,
    RightLetters TEXT,
    Active TEXT,
    PRIMARY KEY (EmployeeID)
);

-- LABORATORY

-- INVENTORY
CREATE TABLE tbInvLocation (
    LocationID TEXT NOT NULL,
    LocationName TEXT,
    InventoryType TEXT,
    PRIMARY KEY (LocationID)
);
CREATE TABLE tbInvMaster (
    ItemID TEXT NOT NULL,
    LocationID TEXT NOT NULL,
    ItemName TEXT,
    SellingPrice NUMERIC(19,4),
    OnHand NUMERIC(19,4),
    IsFilm TEXT,
    SellingPriceOut NUMERIC(19,4),
    Inactive TEXT,
    PRIMARY KEY (LocationID, ItemID)
);
CREATE INDEX ix_tbInvMaster_UpperItemName ON tbInvMaster (
    LocationID,
    UPPER(ItemName)
);
CREATE TABLE tbInvStockCard (
    StockCardID INTEGER PRIMARY KEY AUTOINCREMENT,
    HospNum TEXT,
    IDNum TEXT,
    ItemID TEXT,
    TransDate TEXT,
    RefNum TEXT,
    Quantity NUMERIC(19,4),
    Amount NUMERIC(19,4),
    UserID TEXT,
    TransType TEXT,
    RequestedBy TEXT,
    LocationID TEXT,
    RoomID TEXT,
    InventoryCode TEXT,
    StockInventoryCode TEXT,
    RevenueID TEXT,
    RequestNum TEXT,
    Remarks TEXT,
    ReturnFlag TEXT
);
CREATE INDEX ix_tbInvStockCard_ItemID_LocationID ON tbInvStockCard (
    ItemID,
    LocationID
);
CREATE INDEX ix_tbInvStockCard_RefNum ON tbInvStockCard (
    RefNum
);
CREATE INDEX ix_tbInvStockCard_RevenueID_TransDate ON tbInvStockCard (
    RevenueID,
    TransDate
);

-- CARDIO
CREATE TABLE tbHrtRequestItems (
    RequestNum TEXT,
    RevenueID TEXT,
    TransDate TEXT,
    HospNum TEXT,
    IDNum TEXT,
    LocationID TEXT,
    ItemID TEXT,
    Quantity NUMERIC(19,4),
    Amount NUMERIC(19,4),
    RoomID TEXT,
    RefNum TEXT,
    NurseRequest TEXT,
    DoctorID TEXT
);
CREATE INDEX ix_tbHrtRequestItems_RequestNum ON tbHrtRequestItems (
    RequestNum
);
