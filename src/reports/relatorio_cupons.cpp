#include "reports/relatorio_cupons.h"

#include "cash/turnos.h"
#include "common/arquivo_texto.h"
#include "common/calendario.h"
#include "common/caminhos.h"
#include "common/estado.h"
#include "common/impressoras_relatorio.h"
#include "common/mensagens.h"
#include "common/texto.h"
#include "common/valores.h"
#include "coupon/cupom_registros.h"
#include "data/records/layouts_caixas.h"
#include "data/records/registros_ordenados.h"
#include "registry/employees/funcionarios.h"
#include "registry/formas/formas_pagamento.h"
#include "reports/cupons_armazenados.h"
#include "reports/documentos_eletronicos_pdf.h"
#include "reports/formatos.h"
#include "reports/relatorios_matriciais.h"

#include <QDir>
#include <QFile>

namespace {

// "CAIXA/FUNCIONÁRIO" of a coupon, the last shift found kept for the next coupons of it.
class TextoTurno {
public:
    QString texto(int32_t codigo) {
        if (codigo == chave_ && !texto_.isEmpty()) return texto_;
        RegCaixaTotal turno;
        if (codigo <= 0 || !LeiaCaixaTotal(codigo, turno)) return Utf8("(NÃO IDENTIFICADO)");
        QString caixa = QStringLiteral("(N/D)"), funcionario = QStringLiteral("(N/D)");
        if (auto caixas = abraArquivoRegistros(caminho(frmMain().PastaDados, QStringLiteral("CAIXAS.DAT")), RegCaixa::Tamanho,
                                               ModoAbertura::Leitura)) {
            RegCaixa c;
            if (BusqueRegistroPorChave(*caixas, turno.leia<"CAIXA">(), c) >= 0) caixa = c.leia<"DESCRICAO">().left(12);
        }
        RegFuncionario f;
        if (ReturnFuncionario_ByIndex(f, turno.leia<"RESPONSAVEL">()))
            funcionario = QLatin1Char('(') + IntToStrZeros(3, f.leia<"CODIGO">()) + QLatin1Char(')');
        chave_ = codigo;
        texto_ = caixa + QLatin1Char('/') + funcionario;
        return texto_;
    }

private:
    int32_t chave_ = 0;
    QString texto_;
};

QString entradaPagamento(const QString& legenda, Valor valor) {
    return AlinheTextoEsquerda(legenda, 14) + AlinheTextoDireita(ValorToTextoMilhar(2, valor), 9) + QLatin1Char(' ');
}

QStringList linhasPagamento(const RegCupom& c) {
    QString texto;
    const Valor descAcres = c.leia<"DESCACRES">();
    if (descAcres != Valor())
        texto += entradaPagamento(descAcres > Valor() ? Utf8("ACRÉSCIMO") : QStringLiteral("DESCONTO"),
                                  descAcres > Valor() ? descAcres : -descAcres);
    Valor soma;
    for (int i = 0; i < 4; ++i) {
        RegFormaPagamento f;
        if (!ReturnFormaPagamento_ByIndex(c.leia<"FORMAPG_COD">(i), f)) continue;
        texto += entradaPagamento(f.leia<"DESCRICAO">().trimmed(), c.leia<"VALOR">(i));
        soma += c.leia<"VALOR">(i);
    }
    if (soma > c.leia<"TOTAL">())
        texto += entradaPagamento(QStringLiteral("TOTAL RECEBIDO"), soma) + entradaPagamento(QStringLiteral("TROCO"), soma - c.leia<"TOTAL">());
    QStringList linhas;
    do {
        linhas << QStringLiteral("   ") + texto.left(72);
        texto = texto.mid(72);
    } while (!texto.isEmpty());
    return linhas;
}

// The coupon line in 80 columns; a total wider than its 8 columns takes room from the customer.
QString linhaCupom(const RegCupom& c, const QString& turno) {
    const bool marcado = c.leia<"CANCELADO">() || Cupom_UsoDenegado(c);
    const QString total = ValorToTextoMilhar(2, c.leia<"TOTAL">());
    const int largura = qMax(8, int(total.size()));
    const QString cliente = (c.leia<"CLIENTE_COD">() > 0 ? QStringLiteral("*") : QString()) + c.leia<"CLIENTE_NOME">().trimmed();
    return (marcado ? QStringLiteral("*") : QStringLiteral(" ")) + IntToStrZeros(8, c.leia<"NUMERO_COO">()) + QLatin1Char(' ') +
           AlinheTextoEsquerda(c.leia<"DATA">(), 10) + QLatin1Char(' ') + AlinheTextoEsquerda(c.leia<"HORA">(), 5) +
           QLatin1Char(' ') + AlinheTextoEsquerda(turno, 18) + QLatin1Char(' ') + AlinheTextoEsquerda(cliente, 25 - (largura - 8)) +
           QLatin1Char(' ') + AlinheTextoDireita(total, largura);
}

QString linhaItem(const RegCupomProduto& i, bool asterisco) {
    const QString codigo = asterisco ? QStringLiteral("*") : QLatin1Char(' ') + ValorToTextoLargura(14, i.leia<"PRODUTO_CODBARRAS">());
    return QStringLiteral("  ") + AlinheTextoEsquerda(codigo, 15) + QLatin1Char(' ') + AlinheTextoEsquerda(i.leia<"PRODUTO_DESC">(), 29) +
           QLatin1Char(' ') + AlinheTextoDireita(ValorToTextoMilhar(3, i.leia<"QUANTIDADE">()), 10) + QLatin1Char(' ') +
           AlinheTextoDireita(ValorToTexto3Dec(i.leia<"PRECO_VENDA">()), 8) + QLatin1Char(' ') +
           AlinheTextoDireita(ValorToTexto(i.leia<"TOTAL">()), 9);
}

int32_t diaDoCupom(const RegCupom& c) { return DataToDiaSerial(c.leia<"DATA">()); }

// Where the scan starts: a period in the newer part of the file skips back only to a coupon five
// days older than its first day.
int64_t inicioVarredura(ArquivoRegistros& cupons, int32_t diaInicial, EstadoMain& e) {
    const int64_t n = cupons.quantidade();
    RegCupom c;
    if (n <= 0 || !cupons.posicione(0) || !cupons.leia(c.dados())) return 0;
    const int32_t primeiro = diaDoCupom(c);
    if (!cupons.posicione(n - 1) || !cupons.leia(c.dados())) return 0;
    const int32_t ultimo = diaDoCupom(c);
    if (!(qAbs(int64_t(ultimo) - diaInicial) < qAbs(int64_t(diaInicial) - primeiro))) return 0;
    e.ProcessandoAbrir(QStringLiteral("Processando, aguarde...!"));
    for (int64_t p = n - 1; p >= 0; --p) {
        if (!cupons.posicione(p) || !cupons.leia(c.dados())) return 0;
        if (diaDoCupom(c) <= diaInicial - 5) return p + 1;
    }
    return 0;
}

}  // namespace

QString ArquivoRelatorioCupons(const OpcoesRelatorioCupons& o) {
    return ArquivoRelatorioPeriodo(QStringLiteral("CUPONS "), o.DataInicial, o.DataFinal, o.CupomInicial, o.CupomFinal);
}

bool MonteRelatorioCuponsPeriodo(const OpcoesRelatorioCupons& o, QStringList& s) {
    s.clear();
    EstadoMain& e = frmMain();
    const int32_t diaIni = DataToDiaSerial(o.DataInicial), diaFim = DataToDiaSerial(o.DataFinal);
    const bool faixa = o.CupomInicial >= 1;
    CuponsArmazenados arquivos;
    auto cupons = abraArquivoRegistros(caminho(e.PastaPDV, QStringLiteral("CUPOM.DAT")), RegCupom::Tamanho, ModoAbertura::Leitura);
    if (!cupons) {
        MostreMensagem(Utf8("Nenhum cupom fiscal foi emitido até o momento!"));
        return false;
    }
    arquivos.abra(false);
    e.ProcessandoAbrir(QStringLiteral("Gerando relatório de cupons fiscais emitidos no período de ") + o.DataInicial +
                       Utf8(" até ") + o.DataFinal + QStringLiteral(", aguarde..."));
    const bool cancelados = o.SomenteCancelados, itens = o.ListarItens || o.SomenteCancelados;
    s << LinhaProgramaVersao() << QString()
      << CentralizeTexto((cancelados ? Utf8("RELATÓRIO DE CUPONS E ITENS CANCELADOS NO PERÍODO DE ")
                                     : Utf8("RELATÓRIO DE CUPONS FISCAIS EMITIDOS NO PERÍODO DE ")) +
                             o.DataInicial + QStringLiteral(" ATE ") + o.DataFinal, 80);
    if (faixa)
        s << CentralizeTexto(Utf8("LISTADOS CUPONS NÚMERO ") + IntToStrZeros(8, o.CupomInicial) + QStringLiteral(" ATE ") +
                                 IntToStrZeros(8, o.CupomFinal), 80);
    s << QStringLiteral(" ") << Iguais(56) + QStringLiteral("IMPRESSO EM ") + ReturnDataAtual() + QStringLiteral("==")
      << Utf8(" N.CUPOM  EMISSÃO    HORA  CAIXA/FUNCIONÁRIO  CLIENTE                   TOTAL R$");
    if (itens) s << Utf8("   CODIGO VENDA   DESCRIÇÃO DO PRODUTO/SERVIÇO         QDE  R$ UNIT  R$ TOTAL");
    s << Iguais(80);

    int contados = 0, nCancelados = 0, nDenegados = 0, nValidos = 0;
    Valor geral, validos, totalCancelados, denegados, itensCancelados;
    TextoTurno turnos;
    const int64_t n = qMax<int64_t>(cupons->quantidade(), 0);
    RegCupom c;
    QVector<RegCupomProduto> itensCupom;
    for (int64_t p = inicioVarredura(*cupons, diaIni, e); p < n; ++p) {
        const bool lido = cupons->posicione(p) && cupons->leia(c.dados());
        e.ProcessandoProgresso(int((p + 1) * 100 / n));
        if (!lido) {
            MostreMensagem(QStringLiteral("Erro de leitura em disco no arquivo \"CUPOM.DAT\". Tecle ENTER para continuar."));
            continue;
        }
        const int32_t coo = c.leia<"NUMERO_COO">(), dia = diaDoCupom(c);
        if (faixa && (coo < o.CupomInicial || coo > o.CupomFinal)) continue;
        if (dia < diaIni || dia > diaFim) continue;
        if (o.Terminal >= 1 && c.leia<"IDCOPIA">() != o.Terminal) continue;
        const bool denegado = Cupom_UsoDenegado(c), cancelado = c.leia<"CANCELADO">();
        const Valor total = c.leia<"TOTAL">();
        if (!cancelados) {
            if (denegado) {
                denegados += total;
                ++nDenegados;
            } else {
                ++contados;
                geral += total;
                if (cancelado) {
                    totalCancelados += total;
                    ++nCancelados;
                } else {
                    validos += total;
                    ++nValidos;
                }
            }
        }
        const int linhaDoCupom = int(s.size());
        s << linhaCupom(c, turnos.texto(c.leia<"COD_CAIXA">()));
        bool listou = false;
        if (itens && arquivos.itensDoCupom(c.chave(), itensCupom) == CuponsArmazenados::Itens::Encontrados) {
            for (const RegCupomProduto& i : itensCupom) {
                const bool itemCancelado = i.leia<"CANCELADO">();
                const bool lista = cancelados ? (itemCancelado || cancelado) : (!itemCancelado && i.leia<"TIPOITEM">() != 4);
                if (!lista) continue;
                s << linhaItem(i, (cancelados && itemCancelado) || cancelado);
                if (cancelados) {
                    listou = true;
                    itensCancelados += i.leia<"TOTAL">();
                }
            }
        }
        if (cancelados) {
            if (!listou) {
                while (s.size() > linhaDoCupom) s.removeLast();
                continue;
            }
            ++contados;
            totalCancelados = itensCancelados;
            if (cancelado) ++nCancelados;
            else if (denegado) {
                denegados += total;
                ++nDenegados;
            } else {
                validos += total;
                ++nValidos;
            }
        }
        if (o.DetalharRecebimentos) s << linhasPagamento(c);
    }
    s << QStringLiteral(" ")
      << (cancelados ? QStringLiteral("* cupom / item cancelado / uso denegado       * cliente cadastrado")
                     : QStringLiteral("* cupom cancelado / uso denegado              * cliente cadastrado"));
    if (itensCancelados > Valor()) geral = itensCancelados + validos;
    s << Iguais(80)
      << AlinheTextoEsquerda(QStringLiteral("CUPONS EMITIDOS: ") + QString::number(contados) + QStringLiteral(" (") +
                                 QString::number(nValidos) + Utf8(" válidos / ") + QString::number(nCancelados) +
                                 QStringLiteral(" cancelados / ") + QString::number(nDenegados) + QStringLiteral(" denegados)."),
                             80)
      << AlinheTextoEsquerda(QStringLiteral("TOTAL GERAL R$ : ") + ValorToTextoMilhar(2, geral) + QStringLiteral(" (") +
                                 ValorToTextoMilhar(2, validos) + Utf8(" válidos / ") + ValorToTextoMilhar(2, totalCancelados) +
                                 QStringLiteral(" cancelados / ") + ValorToTextoMilhar(2, denegados) + QStringLiteral(" denegados)."),
                             80)
      << Iguais(80);
    return true;
}

void ImprimaLinhasRelatorio(const QStringList& linhas, const QString& titulo, int progressoInicial) {
    EstadoMain& e = frmMain();
    const QString pasta = QDir::currentPath();
    ImpressoraRelatorio& r = impressoraRelatorio();
    r.Titulo = titulo;
    if (r.Abra()) {
        int linha = 0;
        for (int i = 0; i < linhas.size(); ++i) {
            if (linha == 66) {
                r.NovaPagina();
                linha = 0;
            }
            r.Imprima(++linha, 1, linhas[i]);
            e.ProcessandoProgresso(progressoInicial + int((i + 1) * (100 - progressoInicial) / linhas.size()));
        }
        e.ProcessandoFechar();
        FecheRelatorio(r);
    }
    e.ProcessandoFechar();
    QDir::setCurrent(pasta);
}

bool RelatorioCuponsPeriodo(const OpcoesRelatorioCupons& o) {
    QStringList linhas;
    if (!MonteRelatorioCuponsPeriodo(o, linhas)) return false;
    frmMain().ProcessandoAbrir(Utf8("Preparando exibição do relatório, aguarde..."));
    if (o.SalvarArquivo) {
        const QString arquivo = ArquivoRelatorioCupons(o);
        QFile::remove(arquivo);
        SaveFileFromStringList(arquivo, linhas);
        linhas << arquivo;
    }
    ImprimaLinhasRelatorio(linhas, Utf8("Relatório de cupons fiscais emitidos no período"), 0);
    return true;
}
