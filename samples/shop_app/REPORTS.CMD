*( REPORTS.CMD - the printed reports and the month's end )
CHOOSE rep FROM #REPORTS
OUTPUT report.lst
SET VAR r = .rep
PRINT .r
OUTPUT SCREEN
TYPE report.lst
COPY report.lst archive.lst
RUN monthend IN shopproc.cmd
RETURN
