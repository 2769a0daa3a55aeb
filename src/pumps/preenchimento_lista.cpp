// The nozzle panel fills the pending-fuelings list from its buffer: filters, duplicates, marks
// and colours of the value, the count under the list.
#include "common/calendario.h"
#include "common/estado.h"
#include "common/arquivo_texto.h"
#include "common/caminhos.h"
#include "common/relogio.h"
#include "common/texto.h"
#include "common/valores.h"
#include "data/bdaut.h"
#include "pumps/lista_abastecimentos.h"
#include "pumps/painel_bicos.h"
#include "pumps/venda_abastecimentos.h"

#include <QDateTime>

namespace {

const QChar Delimitador(u'\u00FE');

// A fueling already sold by this till is settled with this coupon number and left out.
constexpr int32_t CupomDuplicado = 9999999;

void graveLogDuplicacao(const AbastecimentoBuffer& a) {
    const EstadoMain& e = frmMain();
    const QDateTime agora = relogio().agora();
    const QString prefixo = agora.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) + QStringLiteral(" ECF ") +
                            QString::number(e.NumeroPDV) + QStringLiteral(" v") + e.VersaoSistema;
    const QString arquivo = caminho(e.PastaLog, QStringLiteral("DUPLICACAO ABASTECIMENTOS ") +
                                                    agora.toString(QStringLiteral("MM-yyyy")) + QStringLiteral(".LOG"));
    anexeLinhas(arquivo, {QStringLiteral(" "),
                          prefixo + QStringLiteral("> ABASTECIMENTO DUPLICADO IDENTIFICADO PELO SISTEMA E REMOVIDO DA "
                                                   "LISTAGEM DE PENDENTES:"),
                          prefixo + QStringLiteral("  BICO: ") + QString::number(a.BICO) + QStringLiteral("  VOLUME: ") +
                              a.VOLUME + QStringLiteral("  PPL: ") + a.PPL + QStringLiteral("  VALOR: ") + a.VALOR +
                              QStringLiteral("  ENCERRANTE FINAL: ") + a.ENCERRANTE,
                          prefixo + QStringLiteral("  CHAVE DO ABASTECIMENTO: ") + a.CHAVE +
                              QStringLiteral("  CODIGO INDEXFIELD: ") + QString::number(a.INDEXFIELD)});
}

}  // namespace

void PainelBicos::AtualizeListaAbastecimentos(bool forcar) {
    ListaAbastecimentos* l = lista;
    if (!l) return;
    if (IdentificacaoFrentistaAtiva && !ColunaVendedorAjustada) {
        l->lHoraDia = QStringLiteral("Vendedor");
        ColunaVendedorAjustada = true;
    }
    const QString modo = l->lHoraDia.toUpper();
    const bool modoVendedor = modo.contains(QLatin1String("VEND"));
    const bool modoNome = modo.contains(QLatin1String("VENDEDOR (N"));
    if (l->FiltroVendedor > 0 && l->FiltroVendedor != l->UltimoFiltroVendedor) {
        l->UltimoFiltroVendedor = l->FiltroVendedor;
        forcar = true;
    }
    if (!forcar && l->operadorNaLista()) return;
    if (l->EmProcessamento) return;

    TBDAut& aut = TBDAut::instancia();
    std::vector<LinhaAbastecimento> linhas;
    if (!buffer_.empty()) {
        const QString exclusao = FichasAbertas ? FichasAbertas() : QString();
        linhas.reserve(buffer_.size());
        for (const AbastecimentoBuffer& a : buffer_) {
            if (ListarSomenteBicosDoTurno && !BicosDoTurno.isEmpty() &&
                !BicosDoTurno.contains(Delimitador + QString::number(a.BICO) + Delimitador))
                continue;
            if (aut.MarcacaoDestePDV(a.Selecao)) continue;
            const int64_t status = a.STATUS.toLongLong();
            const bool recebido = PagamentoRecebido(status);
            if (ModoFiltro == 1 && !recebido) continue;
            if (ModoFiltro == 2 && recebido) continue;
            if (l->FiltroBico > 0 && a.BICO != l->FiltroBico) continue;
            if (l->FiltroVendedor > 0 && a.VENDEDOR != l->FiltroVendedor) continue;
            if (!exclusao.isEmpty() && exclusao.contains(Delimitador + QString::number(a.INDEXFIELD) + Delimitador))
                continue;
            // Only a real key (above 0) tells that the fueling was sold already.
            if (ModoFiltro != 3 && a.PGTOPENDCAIXA < 1 && AbastecimentoJaVendido(a.CHAVE)) {
                aut.RealizeBaixaAbastecimentos(true, Delimitador + QString::number(a.INDEXFIELD) + Delimitador,
                                               CupomDuplicado);
                graveLogDuplicacao(a);
                continue;
            }
            LinhaAbastecimento linha;
            QStringList& c = linha.colunas;
            const QString horaDia = a.HORA + '/' + a.DIA;
            QString codigoVendedor;
            ReturnCodigoFuncionario(a.VENDEDOR, codigoVendedor);
            c[ColunaAbast::Bico] = QString::number(a.BICO);
            ReturnSiglaBico(a.BICO, c[ColunaAbast::Sigla]);
            if (!modoVendedor) {
                c[ColunaAbast::HoraOuVendedor] = horaDia;
            } else if (modoNome) {
                QString nome;
                ReturnNomeFuncionario(a.VENDEDOR, nome);
                c[ColunaAbast::HoraOuVendedor] = nome.left(6) + '\r' + nome.mid(6, 6);
            } else {
                c[ColunaAbast::HoraOuVendedor] = codigoVendedor;
            }
            c[ColunaAbast::Volume] = a.VOLUME;
            c[ColunaAbast::Ppl] = a.PPL;
            c[ColunaAbast::Valor] = a.VALOR;
            c[ColunaAbast::Indexfield] = QString::number(a.INDEXFIELD);
            c[ColunaAbast::Centavos] = IntToStrZeros(8, a.Valor_.bruto() / 100).left(8);
            c[ColunaAbast::Owner] = a.OWNER;
            c[ColunaAbast::Status] = a.STATUS;
            c[ColunaAbast::HoraDia] = horaDia;
            c[ColunaAbast::Cliente] = a.CLIENTE;
            c[ColunaAbast::Encerrante] = a.ENCERRANTE;
            c[ColunaAbast::Vendedor] =
                a.VENDEDOR < 1 && !a.RFID.isEmpty() ? QStringLiteral("???") + a.RFID : codigoVendedor;
            c[ColunaAbast::Chave] = a.CHAVE;
            c[ColunaAbast::Data] = a.DATA;
            c[ColunaAbast::Modalidade] = a.MODALIDADE;
            if (recebido) {
                c[ColunaAbast::Valor] += '$';
                const int16_t tipo = TipoRecebimento(status);
                linha.cor = tipo == 1 ? CorValor::Aqua : tipo == 2 ? CorValor::Roxo : CorValor::Lima;
            } else if (a.Selecao >= 9000 && a.Selecao <= 9255) {
                linha.cor = CorValor::Vermelho;
            } else if (a.Selecao > 0 && !aut.SelecaoDestePDV(a.Selecao) && !aut.MarcacaoDestePDV(a.Selecao)) {
                linha.cor = CorValor::Fucsia;
            }
            if (a.Owner > 0 && !a.Descontinuidade) {
                c[ColunaAbast::Valor] += '+';
                linha.cor = CorValor::Vermelho;
            }
            if (a.Descontinuidade) {
                c[ColunaAbast::Volume] = c[ColunaAbast::Ppl] = c[ColunaAbast::Valor] = QStringLiteral("********");
                linha.cor = CorValor::Vermelho;
            }
            linhas.push_back(std::move(linha));
        }
    }
    if (linhas.empty()) {
        l->linhas.assign(1, LinhaAbastecimento{});
        l->linhaAtual = 0;
    } else {
        l->linhas = std::move(linhas);
        l->linhaAtual = l->gradeFocada ? 0 : int(l->linhas.size()) - 1;
    }
    // The count under the list.
    if (l->vazia()) {
        l->Total = QStringLiteral("nenhum abastecimento.");
    } else {
        const int n = int(l->linhas.size());
        l->Total = n == 1 ? QStringLiteral("1 abastecimento") : QString::number(n) + QStringLiteral(" abastecimentos");
        if (l->FiltroBico > 0) l->Total += QStringLiteral(" no bico ") + QString::number(l->FiltroBico);
        if (l->FiltroVendedor > 0) {
            QString nome;
            ReturnNomeFuncionario(l->FiltroVendedor, nome);
            l->Total += QStringLiteral(" do(a) vendedor(a) ") + PrimeirasMaiusculas(nome);
        }
        l->Total += '.';
    }
    l->mudou();
}
