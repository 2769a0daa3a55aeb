#pragma once
// The reprint of an issued electronic document: the operator chooses the complete receipt, the
// summary (ecological) one or a PDF on screen, and the receipt is produced again that way. The
// choice's rules live here without a screen; TfrmDFE_DefinicaoModeloImpressao shows them.
#include <QImage>
#include <QList>
#include <QString>

#include <cstdint>

class DefinicaoModeloImpressao {
public:
    struct Opcao {
        QString numero, descricao;
    };
    static const QList<Opcao>& Opcoes();

    // `nfe`: an NF-e starts on the summary; `preselecionado` (1 to 3, 0 none) then selects its row.
    DefinicaoModeloImpressao(bool nfe, int preselecionado);

    QString Titulo;
    QImage QRCode;
    int Selecionada = 0;  // row of Opcoes()
    int Resultado = 0;    // 0 open, 1 to 3 chosen, -1 cancelled

    bool encerrado() const { return Resultado != 0; }
    void Selecione(int linha);
    // Enter on the list: the selected row's number.
    void bListaSelecaoEnter();
    // A typed character selects the next row whose number starts with it, and closes the chooser
    // at once when the selected row's number is that character.
    void bListaSelecaoKeyPress(QChar tecla);
    void Escape() { Resultado = -1; }
};

// The chooser for the document `id` of DFE_MAIN; with `imprimir` the receipt is produced as
// chosen. The option chosen (1 to 3); 0 when cancelled, when the row cannot be read or when a
// chooser is already open.
int ExibaReimpressaoDFe(int32_t id, int preselecionado, bool imprimir);
