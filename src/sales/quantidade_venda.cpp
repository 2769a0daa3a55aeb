// The quantity, value, price and seller of the item under entry: quantity × price = value, or
// value ÷ price = quantity with the program's rounding; the two-step Enter that registers; the
// checks before registering and the item limits of a document.
#include "common/dialogs/frmmytimerdialog.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/pedidos_operador.h"
#include "common/valores.h"
#include "coupon/estado_cupom.h"
#include "printers/estado_impressora_fiscal.h"
#include "registry/produtos/produtos.h"
#include "sales/balanca_leitura.h"
#include "sales/config_vendas.h"
#include "sales/tela_vendas.h"

#include "sales/turno_vendas.h"

namespace {

void okAtencao(const QString& texto) { TfrmMyTimerDialog::MostreDialogo(QStringLiteral("ATENÇÃO"), texto, bdOk, mrOk, 0, 0, 0); }

}  // namespace

void TelaVendas::QdeExit() {
    const Valor preco = TextoToValor(texto(CampoVenda::VendaFinal));
    const Valor precoFino = TextoToValor3Dec(texto(CampoVenda::VendaFinal));
    if (!campo(CampoVenda::Qde).habilitado) {
        const Valor q = TextoToValor3Dec(texto(CampoVenda::Qde));
        definaTexto(CampoVenda::Qde, ValorToTexto3Dec(q));
        definaTexto(CampoVenda::Total, ValorToTexto(precoFino.vezes(q)));
        return;
    }
    Valor q = TextoToValor3Dec(texto(CampoVenda::Qde));
    if (q.bruto() <= 0) {
        definaTexto(CampoVenda::Qde, QString());
        return;
    }
    Valor total = preco.vezes(q);
    // A weight's value is the printer's own: the till shows what the coupon will charge.
    if (EtiquetaBalanca) total = frmMain().PortaECF > 0 ? ValorItemECF(total, true) : ArredondeValor(2, total);
    definaTexto(CampoVenda::Qde, ValorToTextoMilhar(3, q));
    definaTexto(CampoVenda::Total, ValorToTexto(total));
    if (!EtiquetaBalanca) {
        CalculeQuantidadePeloTotal(q, TextoToValor(texto(CampoVenda::Total)), preco);
        definaTexto(CampoVenda::Qde, ValorToTextoMilhar(3, q));
        definaTexto(CampoVenda::Total, ValorToTexto(total));
    }
    const bool fracionada = !ValorInteiro(q);
    if (fracionada && (texto(CampoVenda::Tipo) == QLatin1String("KIT") ||
                       (PrecoUnit_.contains(QStringLiteral("unitário")) && !configVendas().PermitirVendaFracionadaUnidade))) {
        TfrmMyTimerDialog::MostreInformacao(QStringLiteral("Venda fracionada NÃO permitida!"));
        definaTexto(CampoVenda::Qde, QString());
        return;
    }
    selecione(CampoVenda::Qde);
}

void TelaVendas::TotalExit() {
    const Valor preco = TextoToValor3Dec(texto(CampoVenda::VendaFinal));
    QString t = texto(CampoVenda::Total);
    if (t.contains('L', Qt::CaseInsensitive)) {
        t.remove(QChar('L'), Qt::CaseInsensitive);
        t.remove(QChar(' '));
        if (TextoToValor3Dec(t).bruto() > 0) {
            definaTexto(CampoVenda::Qde, t);
            QdeExit();
        } else {
            definaTexto(CampoVenda::Total, t);
        }
    }
    const Valor total = TextoToValor(texto(CampoVenda::Total));
    if (total.zero()) return;
    definaTexto(CampoVenda::Total, ValorToTexto(total));
    Valor q = TextoToValor3Dec(texto(CampoVenda::Qde));
    if (q.bruto() <= 0) q = preco.bruto() > 0 ? ArredondeValor(3, total.divididoPor(preco)) : Valor();
    CalculeQuantidadePeloTotal(q, total, preco);
    definaTexto(CampoVenda::Qde, ValorToTexto3Dec(q));
    definaTexto(CampoVenda::Total, ValorToTextoMilhar(2, preco.vezes(q)));
    ProntoParaRegistrar = false;
}

// The keys both value fields share: blocked while an item is registered, the two-step Enter
// (the first computes, the second registers) and "V" to the item seller. True when the key
// was one of them.
bool TelaVendas::teclaValor(QChar& tecla, const std::function<void()>& calcule) {
    if (frmMain().TecladoBloqueado || RegistrandoItem) {
        tecla = QChar();
        return true;
    }
    if (tecla == u'\r') {
        tecla = QChar();
        if (ProntoParaRegistrar) {
            DefinaContaClienteAntesDoItem();
            AddProduto();
        } else {
            calcule();
            ProntoParaRegistrar = true;
        }
        return true;
    }
    if ((tecla == u'V' || tecla == u'v') && campo(CampoVenda::VendedorITEM).visivel) {
        tecla = QChar();
        focalize(CampoVenda::VendedorITEM);
        selecione(CampoVenda::VendedorITEM);
        return true;
    }
    return false;
}

void TelaVendas::QdeKeyPress(QChar& tecla) {
    if ((tecla == u'B' || tecla == u'b') && !frmMain().TecladoBloqueado && !RegistrandoItem) {
        // The scale: a weight read is the quantity, as if typed and confirmed.
        Valor peso;
        if (!LeiaPeso(peso)) {
            tecla = QChar();
            return;
        }
        EtiquetaBalanca = true;  // the weight as read, its total rounded as the printer does
        definaTexto(CampoVenda::Qde, ValorToTexto3Dec(peso));
        ProntoParaRegistrar = false;
        tecla = u'\r';
    }
    if (teclaValor(tecla, [this] { QdeExit(); })) return;
    if (!tecla.isDigit() && tecla != u',' && tecla != u'.' && tecla != u'\b') tecla = QChar();
}

void TelaVendas::TotalKeyPress(QChar& tecla) {
    if (teclaValor(tecla, [this] {
            TotalExit();
            selecione(CampoVenda::Total);
        }))
        return;
    // Litres may be typed in the value ("20L").
    if (!tecla.isDigit() && tecla != u',' && tecla != u'.' && tecla != u'\b' && tecla != u'L' && tecla != u'l' &&
        tecla != u' ')
        tecla = QChar();
}

void TelaVendas::QdeChange() {
    if (foco_ == CampoVenda::Qde && !campo(CampoVenda::Total).habilitado) definaTexto(CampoVenda::Total, QString());
    ProntoParaRegistrar = false;
}

void TelaVendas::TotalChange() { ProntoParaRegistrar = false; }

void TelaVendas::QdeEnter() {
    if (configVendas().ExigirVendedorPorItem && campo(CampoVenda::VendedorITEM).visivel && codPemuVendedorItem_ <= 0) {
        focalize(CampoVenda::VendedorITEM);
        return;
    }
    ProntoParaRegistrar = true;
}

void TelaVendas::TotalEnter() {
    if (configVendas().ExigirVendedorPorItem && campo(CampoVenda::VendedorITEM).visivel && codPemuVendedorItem_ <= 0)
        focalize(CampoVenda::VendedorITEM);
}

void TelaVendas::VendedorITEMExit() {
    EdicaoVenda& e = edite(CampoVenda::VendedorITEM);
    const int32_t codigo = TextoToInteiro(e.texto);
    if (!e.modificado || codigo <= 0) {
        e.modificado = false;
        return;
    }
    e.modificado = false;
    FuncionarioVenda f;
    if (!FuncionarioPorCodigo(codigo, f) || f.Indice <= 0) {
        TfrmMyTimerDialog::MostreInformacao(QStringLiteral("Código de vendedor(a) inválido!"));
        e.texto.clear();
        return;
    }
    if (configVendas().BloquearVendedorDiferenteResponsavel && f.Indice != turno_.Responsavel.Indice) {
        TfrmMyTimerDialog::MostreInformacao(QStringLiteral("ATENÇÃO!\r\rFavor informar o vendedor responsável pelo caixa."));
        e.texto.clear();
        return;
    }
    lNomeVendedor_ = f.Nome;
    codPemuVendedorItem_ = f.CodigoPemu;
}

bool TelaVendas::CheckFields() {
    const ConfigVendas& cfg = configVendas();
    const QString cod = texto(CampoVenda::Cod);
    if (cod.isEmpty()) return false;
    if (!SoDigitos(cod)) {
        MostreMensagem(QStringLiteral("Entre com o código do produto!"));
        focalize(CampoVenda::Cod);
        return false;
    }
    if (!ModoPREVenda && CaixaSendoFechado(turno_.Chave)) {
        MostreMensagem(QStringLiteral("ATENÇÃO!\rEste caixa está sendo fechado e não poderá ser utilizado para vendas neste momento!"));
        focalize(CampoVenda::Cod);
        return false;
    }
    if (!ModoPREVenda) livreVisto_ = {turno_.Chave, PedidosAoOperador()};
    if (texto(CampoVenda::Tipo).isEmpty()) {
        MostreMensagem(QStringLiteral("Entre com o código do produto/serviço a ser vendido!"));
        focalize(CampoVenda::Cod);
        return false;
    }
    if (campo(CampoVenda::VendaFinal).habilitado) {
        const Valor preco = TextoToValor3Dec(texto(CampoVenda::VendaFinal));
        if (preco.bruto() <= 0) {
            MostreMensagem(PrecoUnit_ + QStringLiteral(" Inválido!"));
            focalize(CampoVenda::VendaFinal);
            return false;
        }
        const Valor piso = (PrecoReferenciaItem - PrecoReferenciaItem.vezes(cfg.VariacaoMaximaPreco)
                                                       .divididoPor(Valor::deInteiro(100)))
                               .corte(3);
        if (preco < piso) {
            const bool bico = TipoBico_ == QLatin1String("Bico");
            MostreMensagem("O valor de venda deste item não pode ser inferior a R$" +
                           (bico ? ValorToTexto3Dec(piso) : ValorToTexto(piso)) + ".");
            focalize(CampoVenda::VendaFinal);
            return false;
        }
    }
    if (TipoBico_ == QLatin1String("Tipo")) {
        const bool qdeHabilitada = campo(CampoVenda::Qde).habilitado;
        if (qdeHabilitada) QdeExit();
        if (TextoToValor3Dec(texto(CampoVenda::Qde)).bruto() <= 0) {
            if (qdeHabilitada) {
                MostreMensagem(QStringLiteral("Entre com a quantidade do produto/serviço a ser vendida!"));
                focalize(CampoVenda::Qde);
            } else {
                MostreMensagem(QStringLiteral("Informe um valor VÁLIDO para venda do produto/serviço!"));
                focalize(CampoVenda::Total);
            }
            return false;
        }
    }
    if (cfg.BloquearVendedorDiferenteResponsavel && !ModoPREVenda && !frmMain().ModoPV &&
        codPemuVendedorItem_ != turno_.Responsavel.CodigoPemu) {
        TfrmMyTimerDialog::MostreInformacao(QStringLiteral("ATENÇÃO!\r\rFavor informar o vendedor responsável pelo caixa."));
        definaTexto(CampoVenda::VendedorITEM, QString());
        edite(CampoVenda::VendedorITEM).modificado = false;
        focalize(CampoVenda::VendedorITEM);
        return false;
    }
    if (TipoBico_ == QLatin1String("Bico")) {
        TotalExit();
        if (TextoToValor(texto(CampoVenda::Total)).bruto() <= 0) {
            MostreMensagem(QStringLiteral("Informe um valor VÁLIDO para registro do abastecimento!"));
            focalize(CampoVenda::Total);
            selecione(CampoVenda::Total);
            return false;
        }
    }
    const int limite = DocumentoVenda::MaxItensCupom - 10;
    if (lista_.ReturnLinhaUltimoItem() >= limite) {
        TfrmMyTimerDialog::MostreInformacao("Número máximo de itens no cupom fiscal atingido (" + QString::number(limite) + ")!");
        return false;
    }
    // A customer identified by a fueling's consumer data buys that fueling alone on this document.
    if (ClienteDoAbastecimento && lista_.ReturnLinhaUltimoItem() > 0) {
        TfrmMyTimerDialog::MostreInformacao(QStringLiteral(
            "ATENÇÃO\r\rEste documento fiscal deve possuir APENAS o abastecimento responsável pela identificação do "
            "cliente!\rPara registrar a venda de outros itens, finalize esta venda e abra um novo documento fiscal!"));
        return false;
    }
    return true;
}

bool TelaVendas::LimiteItensAtingido() {
    const ConfigVendas& cfg = configVendas();
    const int n = lista_.QdeAbastecimentosNoCupom(true);
    int m = cfg.NumeroMaximoAbastecimentos;
    if (estadoCupom().RegrasPAF && (m < 1 || m > 3)) m = 3;
    const bool dfe = frmMain().ModoDFe();
    if (!ModoSerieD && !ModoNFe && !dfe) {
        if (n < m) return false;
        okAtencao(QStringLiteral("ATENÇÃO\r\rNúmero máximo de ABASTECIMENTOS por cupom fiscal atingido!\rFinalize a venda e "
                                 "abra um novo cupom para registrar novos abastecimentos."));
        return true;
    }
    bool atingido = false;
    if (!ModoNFe && !dfe) return atingido;
    if (n >= DocumentoVenda::MaxItensCupom) {
        okAtencao("ATENÇÃO\r\rNúmero máximo de ITENS por nota atingido (" + QString::number(DocumentoVenda::MaxItensCupom) + ")!");
        return true;
    }
    if (dfe && n >= m) {
        okAtencao("ATENÇÃO\r\rNúmero máximo de ABASTECIMENTOS por cupom fiscal atingido (" + QString::number(m) + ")!" +
                  "\r" + "Finalize a venda e abra um novo cupom para registrar novos abastecimentos.");
        return true;
    }
    return atingido;
}
