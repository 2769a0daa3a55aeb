#pragma once
// A station whose local and server databases hold the whole schema (copied from a pair upgraded
// once per test program), started as at the program's start, with a scripted operator, a fixed
// clock and a registry of nozzles and employees that each test fills.
#include "cash/config_caixa.h"
#include "cash/movimentos/etapa_data_deposito.h"
#include "cash/servicos_caixa.h"
#include "common/estado.h"
#include "common/relogio.h"
#include "data/records/layouts_caixas.h"
#include "support/estacao_temporaria.h"
#include "support/impressao.h"
#include "support/operador_roteirizado.h"

#include <QHash>
#include <QSet>
#include <QStringList>

#include <deque>
#include <functional>

#include <gtest/gtest.h>

// The caller's deposit-date step, answered by the test.
class EtapaDepositoTeste final : public EtapaDataDeposito {
public:
    using Funcao = std::function<bool(int32_t, Valor, const QString&, QString&, QString&)>;
    explicit EtapaDepositoTeste(Funcao f) : f_(std::move(f)) {}
    bool determine(int32_t forma, Valor valor, const QString& dataCaixa, QString& data, QString& cheques) override {
        return f_(forma, valor, dataCaixa, data, cheques);
    }

private:
    Funcao f_;
};

class CadastrosTeste final : public CadastrosCaixa {
public:
    QList<BicoCaixa> listaBicos;
    QList<FuncionarioCaixa> listaFuncionarios;
    bool semArquivoBicos = false, semArquivoFuncionarios = false;
    QHash<int32_t, QString> senhas;      // by record index
    QSet<int32_t> acessoNegado;          // record indexes refused option 1
    std::deque<int32_t> escolhas;        // what the pick list answers, in order
    QList<int> opcoesVerificadas;

    bool bicos(QList<BicoCaixa>& lista) override {
        lista = listaBicos;
        return !semArquivoBicos;
    }
    bool funcionarios(QList<FuncionarioCaixa>& lista) override {
        lista = listaFuncionarios;
        return !semArquivoFuncionarios;
    }
    bool funcionarioPorIndice(int32_t indice, FuncionarioCaixa& f) override {
        for (const FuncionarioCaixa& x : listaFuncionarios)
            if (x.Index == indice) {
                f = x;
                return true;
            }
        return false;
    }
    bool funcionarioPorCodigoPemu(int32_t codigoPemu, FuncionarioCaixa& f) override {
        for (const FuncionarioCaixa& x : listaFuncionarios)
            if (!x.Excluido && x.CodigoPemu == codigoPemu) {
                f = x;
                return true;
            }
        return false;
    }
    int32_t indicePorCodigo(int32_t codigo) override {
        for (const FuncionarioCaixa& x : listaFuncionarios)
            if (!x.Excluido && x.Codigo == codigo) return x.Index;
        return 0;
    }
    int32_t escolhaFuncionario(const QString&) override {
        if (escolhas.empty()) return 0;
        const int32_t i = escolhas.front();
        escolhas.pop_front();
        return i;
    }
    bool confiraSenha(int32_t indice, const QString& digitada) override {
        return senhas.contains(indice) && senhas[indice] == digitada;
    }
    bool verifiqueAcesso(int16_t opcao, int32_t indice) override {
        opcoesVerificadas << opcao;
        return !acessoNegado.contains(indice);
    }
    // What the back-office password prompt answers, by record index (refused when not listed).
    QHash<int32_t, bool> senhaRetaguarda;
    QStringList pedidosSenhaRetaguarda;
    bool pecaSenhaRetaguarda(int32_t indice, const QString& prompt) override {
        pedidosSenhaRetaguarda << prompt;
        return senhaRetaguarda.value(indice, false);
    }
};

class CaixaTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    // Registers of CAIXAS.DAT: code, description, back-office code.
    void graveCaixa(int32_t codigo, const QString& descricao, int32_t codigoPemu = 0, bool acerto = false,
                    bool excluido = false);
    // A customer of CLIENTES.DAT with its indexes: record index, identification code, name, situation
    // (1 blocked), back-office code and CPF.
    void graveCliente(int32_t indice, int64_t codigo, const QString& nome, int16_t situacao, int32_t codigoPemu,
                      const QString& cpf);
    // A shift stored straight into the table, open unless a closing date is given.
    RegCaixaTotal turno(int32_t codigo, int32_t caixa, int32_t responsavel, const QString& abertura = "15/12/2026",
                        const QString& fechamento = {}, Valor troco = Valor());
    void insiraTurno(const RegCaixaTotal& t);
    // Statements on the server database, each committed; and single values read from it.
    void rode(const QStringList& comandos);
    QStringList valores(const QString& sql);
    QString valor(const QString& sql);
    QString pastaServidor() const { return estacao.pasta() + "SERVIDOR/"; }
    // A fresh server database with the whole schema at that path (a till's local copy).
    static bool copieBancoServidorModelo(const QString& destino);

    EstacaoTemporaria estacao;
    OperadorRoteirizado operador;
    RelogioFixo relogio{QDateTime(QDate(2026, 12, 15), QTime(10, 20, 30))};
    CadastrosTeste cadastros;
};
