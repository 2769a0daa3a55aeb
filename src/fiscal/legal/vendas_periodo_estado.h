#pragma once
// What the generators of the sales-period file share while one file is built: the participants
// and items met (for block 0), the units used, the volume sold per nozzle and day (for block 1),
// the product cache and the first failure.
#include "common/valor.h"
#include "data/records/layouts_produtos.h"
#include "fiscal/legal/vendas_periodo.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

namespace vendas_periodo {

inline const QString NaoGerado = QStringLiteral("Arquivo NÃO gerado!");

struct Item0200 {
    QString codigo, descricao, unidade, tipoItem;
    Valor aliquota;
};

struct VolumeBico {
    int32_t dia = 0, bico = 0;
    Valor quantidade;
};

struct Estado {
    explicit Estado(const OpcoesVendasPeriodo& o) : opcoes(o) {}
    const OpcoesVendasPeriodo& opcoes;
    QString erro;
    QVector<int32_t> participantes;
    QVector<Item0200> itens;
    QHash<QString, int> indiceItens;
    QStringList unidades;
    QVector<VolumeBico> volumes;
    QHash<QString, int> indiceVolumes;
    QHash<int32_t, RegProduto> produtos;

    bool falhe(const QString& mensagem) {
        if (erro.isEmpty()) erro = mensagem;
        return false;
    }
    // The product of that key, or false with the message naming it (or PRODUTOS.DAT when gone).
    bool produto(int32_t chave, RegProduto& p, const QString& onde);
    // The item's code ("P.", "C." or "S." by its kind and the number of its code) entered for 0200.
    QString item(const RegProduto& p);
    // The unit text of the item registers, entered for 0190.
    QString unidade(int codigo);
    void participante(int32_t cliente);
    void volume(int32_t dia, int32_t bico, Valor quantidade);
};

QString Dinheiro(Valor v);   // 1234,50
QString Quantidade(Valor v); // three decimals
QString Linha(const QStringList& campos);  // "|" + fields each followed by "|"

// Block C groups, each appending its lines.
bool GereRegistrosC100(Estado& e, QStringList& linhas);
bool GereRegistrosC300(Estado& e, QStringList& linhas);
bool GereRegistrosC400(Estado& e, QStringList& linhas);

}  // namespace vendas_periodo
