#include "closing/valores_detalhados.h"

#include "common/relogio.h"

#include "common/calendario.h"
#include "common/mensagens.h"
#include "common/valores.h"
#include "data/bd.h"
#include "registry/escolhas.h"
#include "registry/formas/formas_pagamento.h"

#include <QTime>

void DetalharValoresFormaPG::foque(int linha, Campo campo) {
    linhaFoco_ = (linha % Linhas + Linhas) % Linhas;
    campoFoco_ = campo;
}

void DetalharValoresFormaPG::limpeLinha(int n) {
    Linha& l = linhas[n];
    l.Forma = -1;
    l.TextoForma.clear();
    l.Dica.clear();
    l.TextoValor.clear();
}

void DetalharValoresFormaPG::SelecioneForma(int n) {
    if (n < 0 || n >= Linhas) return;
    Linha& l = linhas[n];
    const QString texto = l.TextoForma.trimmed();
    RegFormaPagamento forma;
    bool lida = false;
    if (!texto.isEmpty() && SoDigitos(texto)) {
        if (!ReturnFormaPagamento_ByCodigo(TextoToInteiro(texto), forma)) {
            MostreInformacao(QString::fromUtf8("ATENÇÃO\r\rNenhuma forma de pagamento com este código foi encontrada!"));
            foque(n, Campo::Forma);
            return;
        }
        lida = true;
    } else {
        const int32_t escolhida = EscolhaFormaPagamento(texto, false, true, 0);
        if (escolhida <= 0) {
            limpeLinha(n);
            foque(n, Campo::Forma);
            return;
        }
        lida = ReturnFormaPagamento_ByIndex(escolhida, forma);
        if (!lida) {
            MostreInformacao(QString::fromUtf8("ATENÇÃO\r\rErro ao ler informações da forma de pagamento selecionada!"));
            l.Forma = -1;
            foque(n, Campo::Forma);
            return;
        }
    }
    if (FormaJaSelecionada(forma.chave(), n)) {
        MostreInformacao(QString::fromUtf8("ATENÇÃO\r\rForma de pagamento já foi selecionada!"));
        l.Forma = -1;
        foque(n, Campo::Forma);
        return;
    }
    l.Forma = forma.chave();
    l.TextoForma = forma.leia<"DESCRICAO">();
    l.Dica = forma.leia<"DESCRICAOFISCAL">();
    foque(n, Campo::Valor);
}

void DetalharValoresFormaPG::ConfirmeValor(int n) {
    if (n < 0 || n >= Linhas) return;
    Linha& l = linhas[n];
    l.TextoValor = FormateTextoMilhar(l.TextoValor, 2);
    const Valor valor = TextoToValor(l.TextoValor);
    const Valor antigo = l.Informado.bruto() > 0 ? l.Informado : Valor();
    if (valor.bruto() > 0) {
        l.Informado = valor;
        AtualizeTotalGeral(valor, antigo);
        foque(n + 1, Campo::Forma);
        return;
    }
    // An amount of 0 or less takes the line's earlier amount out of the total and the save, as
    // the box shows it.
    if (antigo.bruto() > 0) {
        total_ -= antigo;
        ValorTotal = ValorToTextoMilhar(2, total_);
    }
    l.Informado = Valor::deInteiro(-1);
    foque(n, Campo::Forma);
}

void DetalharValoresFormaPG::AtualizeTotalGeral(Valor novo, Valor antigo) {
    if (novo.bruto() <= 0) return;
    total_ = ArredondeValor(2, total_ + (novo - antigo));
    ValorTotal = ValorToTextoMilhar(2, total_);
}

bool DetalharValoresFormaPG::FormaJaSelecionada(int32_t forma, int n) const {
    if (forma == -1) return false;
    for (int i = 0; i < Linhas; ++i)
        if (i != n && linhas[i].Forma == forma) return true;
    return false;
}

bool DetalharValoresFormaPG::PossuiLancamento() const {
    for (const Linha& l : linhas)
        if (l.Forma > 0) return true;
    return false;
}

void DetalharValoresFormaPG::btnProsseguirClick() {
    if (fechado_) return;
    if (!PossuiLancamento()) {
        MostreMensagem(QString::fromUtf8("Informe no mínimo um lançamento!"));
        return;
    }
    if (MostreDialogoMensagem(QString::fromUtf8("ATENÇÃO"),
                              QString::fromUtf8("Confirma os valores detalhados por formade pagamento?"),
                              mtConfirmation, 0, mrNo, mbYes | mbNo) != mrYes)
        return;
    if (!GraveValoresDetalhados()) return;
    MostreMensagem(QStringLiteral("Registro salvo com sucesso!"));
    fechado_ = true;
    resultado_ = 1;
}

void DetalharValoresFormaPG::Cancelar() {
    if (fechado_) return;
    fechado_ = true;
    resultado_ = -1;
}

bool DetalharValoresFormaPG::GraveValoresDetalhados() {
    if (CodigoCaixa <= 0) {
        MostreInformacao(QString::fromUtf8("ATENÇÃO\r\rSelecione um caixa para continuar!"));
        return false;
    }
    TBD& bd = BD();
    ConsultaPtr q;
    TransacaoPtr t;
    bd.FB_CriarQueryServer(q, t);
    if (!q || !t || !bd.FB_StartTransaction(*t)) return false;
    q->definaSQL(QStringLiteral("DELETE FROM DETALHARVALORES_FORMAPG WHERE FECHAMENTO_CAIXA_ID=:FECHAMENTO_CAIXA_ID"));
    q->parametro(QStringLiteral("FECHAMENTO_CAIXA_ID"), CodigoCaixa);
    if (!bd.FB_ExecSQL_SQL(*q)) {
        MostreMensagem(QString::fromUtf8("Erro SQL na exclusão de registro na tabela \"DETALHARVALORES_FORMAPG\""));
        bd.FB_ROLLBACK(*t);
        return false;
    }
    // One reading of the program's clock for the day and the time.
    const QDateTime momento = relogio().agora();
    const int32_t dia = DataToDiaSerial(momento.date().toString(QStringLiteral("dd/MM/yyyy")));
    const QTime agora = momento.time();
    const int32_t hora = agora.hour() * 60 + agora.minute();
    for (const Linha& l : linhas) {
        if (l.Forma < 1 || l.Informado.bruto() <= 0) continue;
        q->definaSQL(QStringLiteral("INSERT INTO DETALHARVALORES_FORMAPG (FECHAMENTO_CAIXA_ID, EMP, FORMAPG_ID, VALOR, "
                                    "HORA, DATA)VALUES (:FECHAMENTO_CAIXA_ID, :EMP, :FORMAPG_ID, :VALOR, :HORA, :DATA)"));
        q->parametro(QStringLiteral("FECHAMENTO_CAIXA_ID"), CodigoCaixa);
        q->parametro(QStringLiteral("EMP"), 0);
        q->parametro(QStringLiteral("FORMAPG_ID"), l.Forma);
        q->parametro(QStringLiteral("VALOR"), l.Informado);
        q->parametro(QStringLiteral("HORA"), hora);
        q->parametro(QStringLiteral("DATA"), dia);
        if (!bd.FB_ExecSQL_SQL(*q)) {
            MostreMensagem(
                QString::fromUtf8("Erro SQL na inclusão de novo registro na tabela \"DETALHARVALORES_FORMAPG\""));
            bd.FB_ROLLBACK(*t);
            return false;
        }
    }
    if (!bd.FB_COMMIT(*t)) {
        MostreMensagem(QString::fromUtf8("Erro SQL COMMIT ao finalizar transação!"));
        bd.FB_ROLLBACK(*t);
        return false;
    }
    return true;
}
