#pragma once
// The till's HTTP road to the back office's application server: a GET of "PEMUServer.DLL" with
// the caller's arguments and the station's company, whose answer lines end with "F=S". One for
// the program's run (frmNET()); main thread only, the wait runs the program's events.
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class TfrmNET final : public QObject {
    Q_OBJECT
public:
    static constexpr const char* ArquivoChamada = "CHAMADA_HTML.TXT";

    // The wait window shown with the server's address; the COMM link's window installs itself,
    // without it the main form's processing window shows the wait.
    struct JanelaEspera {
        std::function<void(const QString&)> ExibaComPasta;
        std::function<void()> Feche;
    };

    TfrmNET();  // FormCreate

    QString EnderecoServidorWeb;  // third line of SERVER.CON
    int CodigoEmpresa = 0;        // the station's company at the back office
    JanelaEspera janela;

    // The URL of a request: the address, "/" unless it ends so, "PEMUServer.DLL", the arguments
    // as given, "&E=" with the company and "&F=S".
    static QString MonteURL(const QString& endereco, const QString& argumentos, int empresa);
    // True when an answer ending in the line "F=S" came within the wait; the list then holds the
    // answer without that line. Each failure is told to the operator in an information box.
    bool GET(QStringList& lista, const QString& argumentos, int segundos);

    // What the last request left (the main form's part of the download).
    int LimiteEsperaMs = 20000;
    bool Concluido = false;
    QString TextoRecebido;
    QStringList LinhasRecebidas;
    QString UltimoErro;
};

TfrmNET& frmNET();
