-- The printer model catalogue shipped in data/setup/OvnPrinters.dta, which the printer set-up
-- wizard reads: one manufacturer row per catalogue ID, one model row per printer model with
-- its driver file, the model word handed to the driver and its default parameters.
-- Regenerate with: rm -f data/setup/OvnPrinters.dta && sqlite3 data/setup/OvnPrinters.dta < data/OvnPrinters.sql
CREATE TABLE MANUFACTURER (ID TEXT NOT NULL, Name TEXT NOT NULL, HelpTopic TEXT NOT NULL DEFAULT '0');
CREATE TABLE PRINTERMODEL (ManufacturerID TEXT NOT NULL, ModelName TEXT NOT NULL, OvDriverFile TEXT NOT NULL,
                           OvDriverModel TEXT NOT NULL DEFAULT '', OvDriverParams TEXT NOT NULL DEFAULT '');
INSERT INTO MANUFACTURER VALUES ('01A', 'ZPL label printers', '0'), ('02A', 'DPL label printers', '0'),
                                ('05A', 'EPL label printers', '0'),
                                ('03A', 'ZE4000 overprinters', '0'),
                                ('07A', 'TPCL label printers', '0'),
                                ('99A', 'Spooler', '0');
-- Every row of a driver with models names a model of that driver's table: the model gives the
-- driver the printer's resolution (8 dots/mm for 203 dpi, 12 for 300 dpi).
INSERT INTO PRINTERMODEL VALUES ('01A', 'ZPL printer 203 dpi', 'DrvZpl.d32', 'ZT410_8', ''),
                                ('01A', 'ZPL printer 300 dpi', 'DrvZpl.d32', 'ZT410_12', ''),
                                ('02A', 'DPL printer 203 dpi', 'DrvDpl.d32', 'I-4208', ''),
                                ('02A', 'DPL printer 300 dpi', 'DrvDpl.d32', 'I-4308', ''),
                                ('05A', 'EPL printer 203 dpi', 'DrvEpl.d32', 'TLP-2844', ''),
                                ('05A', 'EPL printer 300 dpi', 'DrvEpl.d32', 'TLP-3842', ''),
                                ('03A', 'ZE4000 overprinter 300 dpi', 'DrvZe4000.d32', 'ZE4000-52', ''),
                                ('03A', '53XL80U overprinter 300 dpi', 'DrvZe4000.d32', '53XL80U', ''),
                                ('07A', 'TPCL printer 203 dpi', 'DrvToshiba.d32', 'B-EX4T1_203', ''),
                                ('07A', 'TPCL printer 300 dpi', 'DrvToshiba.d32', 'B-SA4TM_300', ''),
                                ('99A', 'Spooler Printer', 'DrvWindows.d32', '', '');
-- The ESC command (SBPL) label printers of DrvEscLabel.
INSERT INTO MANUFACTURER VALUES ('10A', 'SBPL label printers', '0');
INSERT INTO PRINTERMODEL VALUES ('10A', 'SBPL printer 203 dpi', 'DrvEscLabel.d32', 'CL4NX8', ''),
                                ('10A', 'SBPL printer 300 dpi', 'DrvEscLabel.d32', 'CL4NX12', '');
-- The Fingerprint label printers of DrvIntermec.
INSERT INTO MANUFACTURER VALUES ('19A', 'Fingerprint label printers', '0');
INSERT INTO PRINTERMODEL VALUES ('19A', 'Fingerprint printer 203 dpi', 'DrvIntermec.d32', 'PM43_8', ''),
                                ('19A', 'Fingerprint printer 300 dpi', 'DrvIntermec.d32', 'PM43_12', '');
-- The SLCS label printers of DrvBixolon.
INSERT INTO MANUFACTURER VALUES ('18A', 'SLCS label printers', '0');
INSERT INTO PRINTERMODEL VALUES ('18A', 'SLCS printer 203 dpi', 'DrvBixolon.d32', 'SLP-TX400', ''),
                                ('18A', 'SLCS printer 300 dpi', 'DrvBixolon.d32', 'SLP-TX403', '');
-- The hot-stamp and thermal-transfer coders of DrvCoder (the TT64 prints at 8 dots/mm).
INSERT INTO MANUFACTURER VALUES ('24A', 'Coders', '0');
INSERT INTO PRINTERMODEL VALUES ('24A', 'TT64 coder 203 dpi', 'DrvCoder.d32', 'TT64', 'H');
-- The FGL ticket printers of DrvFgl.
INSERT INTO MANUFACTURER VALUES ('11A', 'FGL ticket printers', '0');
INSERT INTO PRINTERMODEL VALUES ('11A', 'FGL ticket printer 203 dpi', 'DrvFgl.d32', 'Lemur-203', '');
-- The JScript label printers of DrvCmdScript.
INSERT INTO MANUFACTURER VALUES ('16A', 'JScript label printers', '0');
INSERT INTO PRINTERMODEL VALUES ('16A', 'JScript printer 203 dpi', 'DrvCmdScript.d32', 'A3/200', ''),
                                ('16A', 'JScript printer 300 dpi', 'DrvCmdScript.d32', 'A3/300', ''),
                                ('16A', 'JScript two-sided printer 300 dpi', 'DrvCmdScript.d32', 'XD4', '');
-- The EZPL label printers of DrvEzpl.
INSERT INTO MANUFACTURER VALUES ('13A', 'EZPL label printers', '0');
INSERT INTO PRINTERMODEL VALUES ('13A', 'EZPL printer 203 dpi', 'DrvEzpl.d32', 'GX4200i', ''),
                                ('13A', 'EZPL printer 300 dpi', 'DrvEzpl.d32', 'GX4300i', '');
-- The ESC/POS receipt printers of DrvReceipt.
INSERT INTO MANUFACTURER VALUES ('12A', 'ESC/POS receipt printers', '0');
INSERT INTO PRINTERMODEL VALUES ('12A', 'Receipt printer 203 dpi', 'DrvReceipt.d32', 'tm90', ''),
                                ('12A', 'Receipt printer 203 dpi 80 mm', 'DrvReceipt.d32', 'spp-r310', '');
-- The labellers of DrvRs485 on serial, RS-485 or TCP/IP lines; the settings line names the model.
INSERT INTO MANUFACTURER VALUES ('25A', 'RS-485 labellers', '0');
INSERT INTO PRINTERMODEL VALUES ('25A', 'Labeller F 832 dots 203 dpi', 'DrvRs485.d32', '', 'F'),
                                ('25A', 'Labeller C 1280 dots 203 dpi', 'DrvRs485.d32', '', 'C');
-- The plastic card printers of DrvCardPrint (the model word names the printer, the parameters its ribbon).
INSERT INTO MANUFACTURER VALUES ('26A', 'Card printers', '0');
INSERT INTO PRINTERMODEL VALUES ('26A', 'Colour card printer 300 dpi', 'DrvCardPrint.d32', 'PRIMACY', 'c0 br'),
                                ('26A', 'Colour card printer 300 dpi, both sides', 'DrvCardPrint.d32', 'DUALYS', 'c0 br ds'),
                                ('26A', 'Monochrome card printer 300 dpi', 'DrvCardPrint.d32', 'TATTOO', 'm');
