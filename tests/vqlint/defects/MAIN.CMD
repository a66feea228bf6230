*( MAIN.CMD - the start of the defects application )
OPEN DEFECTS
ENTER custform
ENTER nosuchfm
EDIT USING editfrm
PRINT custlist
PRINT nolist
LOAD gonetab
END
SELECT NAME FROM BIGCUST
SELECT NAME FROM noview
CHOOSE pick FROM mainmenu IN procs.cmd
CHOOSE pick FROM nomenu IN procs.cmd
CHOOSE pick FROM anymenu IN nofile.cmd
DISPLAY banner IN procs.cmd
DISPLAY nobanner IN procs.cmd
OUTPUT report.lst
OUTPUT SCREEN
TYPE report.lst
TYPE missing.txt
RUN work IN procs.cmd
RUN nothere IN procs.cmd
RUN missing.cmd
RUN loop.cmd
CHOOSE pick FROM a b c
QUIT
