#pragma once
// The simulated module's side of the command files. It takes each complete request (K.ASK) of its
// request folder, answers it in the folder K.DIR names (K.RET, K.OK or K.ERR) and keeps what it
// was told (settings, blocking timetable, scheduled prices, prices, RFID cards) in files of its
// own folder, so a module started again finds them.
//
// Fault switches: FALHAS.INI in that folder, read before every request, one line per command
// ("*" for every one): COMANDO=ERRO (the module's refusal), COMANDO=SILENCIO (the request is taken
// and never answered), COMANDO=LIXO (an answer of garbage bytes), COMANDO=VAZIO (an empty answer),
// COMANDO=TEXTO (a line of plain text for an answer), ABASTECIMENTO_ALL=REPETIDO (the list with
// its first fueling listed again, a tenth of its volume and amount), COMANDO=EM_PARTES (the answer
// written in place, open and unlocked, its first part, a pause of EM_PARTES_MS=n ms (700), the
// rest, then closed); ATRASO_MS=n delays each answer.
#include "data/automacao/simulador_automacao.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

class Conexao;

class ModuloArquivosAutomacao {
public:
    // The simulator's fuelings take the prices this module keeps while it exists, and the
    // nozzles' fuel-book data from BICOS.TXT of its state folder.
    ModuloArquivosAutomacao(SimuladorAutomacao& simulador, const QString& pastaModulo);
    ~ModuloArquivosAutomacao();
    ModuloArquivosAutomacao(const ModuloArquivosAutomacao&) = delete;
    ModuloArquivosAutomacao& operator=(const ModuloArquivosAutomacao&) = delete;

    QString pastaRequisicao() const;  // <module>/AUTOMACAO/REQ/
    QString pastaEstado() const;      // <module>/AUTOMACAO/SIMULADO/
    // Answers every complete request waiting; how many it took.
    int atenda();
    // Several boards: answers, in the automation database, the requests the tills' relay
    // registered for board numero; how many it answered, -1 when the rows cannot be read.
    int atendaPlaca(Conexao& conexao, int32_t numero);
    // The garbage a LIXO switch answers: no line breaks, so it reads as one line.
    static QByteArray Lixo();
    // The price a pump was last given (SETPRECO or a scheduled change carried out).
    bool precoBomba(const QString& hexa, Valor& ppl) const;
    // AUTOMACAO/DATA/ABASTECIMENTOS.NET from the database (also on every ABASTECIMENTO_ALL).
    void GraveAbastecimentosNET();
    // Keeps ABASTECIMENTOS.NET true without being asked: rewrites it when the fuelings not yet
    // sold differ from what it holds, as after a till sold, gave back or removed a fueling and
    // after a new one hung up. True when it rewrote the file.
    bool AcompanheAbastecimentos();
    // A SHUTDOWN came: the program ends.
    bool desligado() const { return desligado_; }

    // A module in a program of its own holds the database only while a command needs it: the
    // embedded engine gives a database file to one process at a time, and the till holds it too.
    std::function<bool()> abraBanco;
    std::function<void()> fecheBanco;
    // Where answers go for a request without K.DIR (the relay of several boards writes none).
    QString pastaRespostaPadrao;
    QString versao = QStringLiteral("PDV-AUTOMACAO SIMULADO 1.0");
    int tipoAutomacao = 1;

private:
    struct Resposta {
        QString extensao;  // ".RET", ".OK", ".ERR"; empty: no answer
        QByteArray conteudo;
    };
    // The answer to a request file, after the fault switches (modo: the switch that applied).
    Resposta respostaDe(const QString& chave, const QString& ask, QString& modo);
    void escrevaEmPartes(const QString& arquivo, const QByteArray& conteudo, const QString& chave) const;
    Resposta responda(const QString& comando, const QString& ask);
    Resposta encerrante(const QString& hexa, bool descontePendentes);
    Resposta abastecimentos();
    Resposta abastecimentosRepetidos();
    // The records of the fuelings not yet sold, as ABASTECIMENTOS.NET holds them.
    bool leiaAbastecimentos(QByteArray& dados);
    QString arquivoAbastecimentos() const;
    Resposta cartaoRFID(const QString& comando, const QStringList& pedido);
    // The pending price schedule applied to the nozzles' prices once its moment has come.
    void executeProgramacaoPrecos();
    QString estado(const char* nome) const;
    QString falha(const QString& comando) const;
    void registre(const QString& linha);

    SimuladorAutomacao& simulador_;
    QString pasta_;
    bool desligado_ = false;
};
