#pragma once
// A COMM table in memory for the channel's tests: it records what the till wrote and answers
// as each test scripts it, poll by poll.
#include "common/arquivo_texto.h"
#include "server/links/comm.h"

#include <QFile>

#include <functional>

class TabelaCOMMMemoria final : public TabelaCOMM {
public:
    struct Inserida {
        int64_t id;
        QString dono, tipo, texto;
    };
    bool usavel = true;
    bool falhaInsercao = false;
    QList<Inserida> inseridas;
    int leituras = 0;
    // The row as the server left it at the Nth read (from 1); no row when not set.
    std::function<LinhaCOMM(int leitura)> linhaNaLeitura;
    QByteArray arquivoResposta;
    bool temArquivo = false;
    struct Fechamento {
        int64_t id;
        QChar resultado;
        QString mensagem;
    };
    QList<Fechamento> fechamentos;
    int resultadoFechamento = 1;

    bool disponivel() override { return usavel; }
    bool insira(int64_t id, const QString& dono, const QString& tipo, const QString& texto, const QByteArray*) override {
        if (falhaInsercao) return false;
        inseridas.append({id, dono, tipo, texto});
        return true;
    }
    bool leia(int64_t, LinhaCOMM& linha) override {
        ++leituras;
        linha = linhaNaLeitura ? linhaNaLeitura(leituras) : LinhaCOMM();
        return true;
    }
    ArquivoRespostaCOMM salveArquivo(int64_t, const QString& arquivo, qint64 limite) override {
        QFile::remove(arquivo);
        if (!temArquivo) return ArquivoRespostaCOMM::Ausente;
        if (arquivoResposta.size() > limite) return ArquivoRespostaCOMM::AcimaDoLimite;
        QFile f(arquivo);
        if (!f.open(QIODevice::WriteOnly)) return ArquivoRespostaCOMM::Falhou;
        f.write(arquivoResposta);
        return ArquivoRespostaCOMM::Salvo;
    }
    int feche(int64_t id, QChar resultado, const QString& mensagem, Valor) override {
        fechamentos.append({id, resultado, mensagem});
        return resultadoFechamento;
    }
};

// An answered row.
inline LinhaCOMM LinhaRespondida(const QString& resultado, const QString& resp) {
    LinhaCOMM l;
    l.existe = true;
    l.atendido = Valor::deInteiro(1);
    l.resultado = resultado;
    l.resp = resp;
    l.processado = 100;
    return l;
}

// A channel over the table in memory that never sleeps: each wait only counts.
struct CanalDeTeste {
    TCOMM comm;
    TabelaCOMMMemoria* tabela;
    int esperas = 0;
    CanalDeTeste() {
        auto t = std::make_unique<TabelaCOMMMemoria>();
        tabela = t.get();
        comm.tabela = std::move(t);
        comm.portaAviso = 0;
        comm.aguarde = [this](int ms) { if (ms == comm.intervaloMs) ++esperas; };
        comm.tick = [] { return quint64(40261); };
    }
};
