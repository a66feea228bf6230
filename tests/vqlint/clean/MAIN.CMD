*( MAIN.CMD - the start of the clean application )
OPEN CLEAN
CHOOSE pick FROM mainmenu IN procs.cmd
DISPLAY banner IN procs.cmd
ENTER custform
RUN work IN procs.cmd
QUIT
