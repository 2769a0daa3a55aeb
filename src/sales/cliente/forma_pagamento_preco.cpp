#include "sales/cliente/forma_pagamento_preco.h"

#include "common/campos.h"
#include "common/mensagens.h"
#include "common/operador.h"
#include "registry/arquivos_cadastros.h"
#include "registry/precos/precos_especiais.h"

#include <QFile>

int TipoPagamentoPreco(const RegFormaPagamento& f) {
    const int tipo = f.leia<"TIPO">(), operacao = f.leia<"OPERACAO">();
    if (f.leia<"CODIGOPEMU">() == 1000 || tipo == 999) return 999;
    if (tipo >= 1 && tipo <= 3) return tipo;
    if (tipo == 4 || tipo == 5 || tipo == 6 || tipo == 8) return operacao == 1 ? 4 : operacao == 2 ? 5 : 0;
    return 0;
}

int ListeFormasPagamentoPreco(const QString& regra, QList<FormaPagamentoPreco>& formas) {
    formas.clear();
    QStringList entradas;
    SepareCampos(DelimitadorCampos, regra, entradas);
    if (entradas.isEmpty()) return 0;
    QList<QStringList> campos;
    bool todas = false;
    for (const QString& e : entradas) {
        QStringList c;
        SepareCampos('|', e, c);
        if (c.size() == 1) todas = true;
        campos << c;
    }
    bool abriu = false;
    VarraArquivo<LayoutFormaPagamento>(ArquivoDados(QStringLiteral("FORMASPG.DAT")), [&](const RegFormaPagamento& f, int64_t) {
        abriu = true;
        if (f.leia<"DELETED">()) return false;
        FormaPagamentoPreco forma;
        forma.indice = f.leia<"INDEXFIELD">();
        forma.descricao = f.leia<"DESCRICAO">();
        forma.codigo = f.leia<"CODIGOID">();
        forma.tipo = TipoPagamentoPreco(f);
        bool fica = todas;
        for (const QStringList& c : campos)
            for (qsizetype k = 1; k < c.size() && !fica && forma.tipo != 0; ++k)
                if (c.at(k).toInt() == forma.tipo) fica = true;
        if (!fica) return false;
        for (const QStringList& c : campos) {
            if (c.isEmpty() || c.at(0).toInt() <= 0) continue;
            for (qsizetype k = 1; k < c.size(); ++k)
                if (c.at(k).toInt() == forma.tipo) {
                    forma.grupos += DelimitadorCampos + QString::number(c.at(0).toInt()) + DelimitadorCampos;
                    break;
                }
        }
        formas << forma;
        return false;
    });
    if (!abriu && !QFile::exists(ArquivoDados(QStringLiteral("FORMASPG.DAT")))) return -1;
    return int(formas.size());
}

int32_t EscolhaFormaPagamentoPreco(const QString& regra, QString& grupos) {
    grupos.clear();
    QStringList entradas;
    SepareCampos(DelimitadorCampos, regra, entradas);
    if (entradas.isEmpty()) return 0;
    QList<FormaPagamentoPreco> formas;
    if (ListeFormasPagamentoPreco(regra, formas) < 0) {
        MostreInformacao(QStringLiteral("Nenhuma forma de pagamento foi cadastrada até o momento!"));
        return -1;
    }
    if (formas.isEmpty()) {
        MostreErro(QStringLiteral(
            "ATENÇÃO\r\rA regra de preço especial deste cliente está vinculada a formas de pagamento que NÃO foram encontradas\r"
            "no cadastro do PDV. Por favor, solicite a revisão do cadastro deste cliente no gerencial e a exportação\r"
            "de seus dados para o PEMUPDV."));
        return 0;
    }
    PedidoOperador p;
    p.tipo = TipoPedido::Escolha;
    p.titulo = QStringLiteral("   Definição da forma de pagamento para aplicação da tabela de preço especial");
    p.texto = p.titulo;
    for (const FormaPagamentoPreco& f : formas) {
        QString tabelas;
        QStringList g;
        SepareCampos(DelimitadorCampos, f.grupos, g);
        for (const QString& codigo : g) {
            RegGrupoPreco grupo;
            if (ReturnGrupoPreco(codigo.toInt(), grupo)) tabelas += (tabelas.isEmpty() ? "" : ", ") + grupo.leia<"NOME">().trimmed();
        }
        p.botoes << f.descricao.leftJustified(20) + "  " + QString::number(f.codigo) +
                        (tabelas.isEmpty() ? QString() : "  (" + tabelas + ')');
    }
    const int linha = operador().responda(p).codigo;
    if (linha < 0 || linha >= formas.size() || formas.at(linha).indice <= 0) return -1;
    grupos = formas.at(linha).grupos;
    return formas.at(linha).indice;
}
