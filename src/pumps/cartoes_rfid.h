#pragma once
// The attendants' RFID cards: the pump concentrator's memory (mirrored by the automation module in
// CBC_RFID) beside the cards the back office lists per employee, and the writing or erasing of
// the marked cards, one module command per card, after an authorised employee confirms.
#include <QString>
#include <QStringList>

#include <cstdint>
#include <utility>
#include <vector>

struct LinhaCartaoRFID {
    bool marcado = false;
    QString nome;    // or "FUNC NÃO ENCONTRADO"
    QString codigo;  // three digits, or "???"
    QString cartao;
    QString status;  // "CBC", "PEMU", "CBC+PEMU" or empty
    QString id;      // in the concentrator's memory; "0" when only in the system
    bool funcionarioEncontrado = false;
};

class CartoesRFID {
public:
    // The back office's cards: (employee back-office code, card).
    std::vector<std::pair<int32_t, QString>> cartoesFuncionarios;
    // Reads CBC_RFID and rebuilds the rows; false (after its message) when it could not be read.
    bool carregue();
    std::vector<LinhaCartaoRFID> linhas;

    // Space on a row; false (after its message) when its status differs from the marked ones'.
    bool alterne(int linha);
    void marqueIguais(int linha);  // Ctrl+T
    void desmarqueTodos();         // Ctrl+D
    QString legendaAcao() const;
    // F4: writes or erases the marked cards; the list is loaded again at the end.
    void execute();

private:
    QString statusMarcado() const;
};

// The back office's list of employee cards (WF6169178.PEMU of the share folder): employees with a
// code above 0 and cards longer than 6 characters, upper-cased.
std::vector<std::pair<int32_t, QString>> CarregueCartoesRFIDFuncionarios();
