// The prices of a nozzle per payment form: the calculator that tells the attendant how much to
// fuel so that the customer pays the amount he asked for, and the request that the automation
// module set the pump of a nozzle to the price of the form the customer will pay with. Nothing is
// stored by the calculator; the request is one row of VERUZID_PPL_MODPG that the module answers.
#include "handheld/servico_pos.h"

#include "common/calendario.h"
#include "common/texto.h"
#include "common/valores.h"
#include "data/consulta.h"
#include "data/transacao.h"
#include "registry/formas/formas_pagamento.h"
#include "registry/nozzles/bicos.h"
#include "registry/produtos/produtos.h"

#include <QDateTime>

using pagina::Esc;

namespace precos_pag_det {

QString Preco(Valor v) { return ValorToTextoMilhar(3, v); }
QString Quantia(Valor v) { return ValorToTextoMilhar(2, v); }

QString Oculto(const char* nome, const QString& valor) {
    return QStringLiteral("<input type=\"hidden\" name=\"") + QLatin1String(nome) + QStringLiteral("\" value=\"") + Esc(valor) +
           QStringLiteral("\">");
}

// The nozzle's identification with its letters and blanks only, leading blanks removed.
QString SoLetras(const QString& texto) {
    QString s;
    for (QChar c : texto)
        if (c.isLetter() || c == QLatin1Char(' ')) s += c;
    while (s.startsWith(QLatin1Char(' '))) s.remove(0, 1);
    return s;
}

struct PrecosBico {
    int32_t numero = 0;
    QString descricao;
    Valor padrao, dinheiro, debito, credito;
    QString nomeDinheiro;  // the cash form's description; empty when the station has none
};

}  // namespace precos_pag_det

namespace precos_pag_det {

bool LeiaPrecosBico(const ConfigPOS& config, const QString& texto, PrecosBico& b, QString& msg) {
    bool ok = false;
    b.numero = texto.trimmed().toInt(&ok);
    if (!ok || b.numero <= 0) {
        msg = QStringLiteral("Numero de bico <br>invalido!");
        return false;
    }
    RegBico bico;
    if (!ReturnBico_ByCodigoVenda(b.numero, bico)) {
        msg = QStringLiteral("Numero de bico <br>NAO encontrado!");
        return false;
    }
    RegProduto produto;
    if (!ReturnProdutoMain_ByIndex(bico.leia<"CodProduto">(), produto)) {
        msg = QStringLiteral("Erro ao ler informacoes do produto vinculado ao bico!");
        return false;
    }
    b.descricao = SoLetras(bico.leia<"Identificacao">());
    b.padrao = ArredondeValor(3, produto.leia<"VENDAFINAL">());
    const auto naTabela = [&](int32_t grupo) {
        if (grupo <= 0 || config.Precos == nullptr) return b.padrao;
        Valor ppl = b.padrao;
        config.Precos->CalculePrecoEspecial(grupo, b.numero, b.padrao, b.padrao, Valor::deInteiro(1), ppl);
        return ppl > Valor() ? ppl : b.padrao;
    };
    b.dinheiro = b.padrao;
    QString descricao;
    RegFormaPagamento dinheiro;
    const int32_t indice = ReturnFormaDinheiro(descricao);
    if (indice > 0 && ReturnFormaPagamento_ByIndex(indice, dinheiro)) {
        b.nomeDinheiro = QString(dinheiro.leia<"DESCRICAO">()).trimmed();
        b.dinheiro = naTabela(dinheiro.leia<"CODTABELAPRECOESPECIAL">());
    }
    b.debito = naTabela(config.PrecoEspecialDebito);
    b.credito = naTabela(config.PrecoEspecialCredito);
    return true;
}

QString Titulos(const PrecosBico& b, QStringList& p) {
    const QString segunda = IntToStrZeros(2, b.numero) + QLatin1Char(' ') + b.descricao;
    p << QStringLiteral("- ") + AlinheTextoEsquerda(QStringLiteral("POS PEMU SISTEMAS"), 18) + QStringLiteral("-<br>")
      << QStringLiteral("- ") + Esc(AlinheTextoEsquerda(segunda, 18)) + QStringLiteral("-<br>");
    return segunda;
}

struct FormaPrecoDif {
    const char* codigo;
    const char* nome;
};
const FormaPrecoDif FormasPrecoDif[] = {
    {"PADRAO", "PADRÃO"}, {"DIN", "DINHEIRO"}, {"DEB", "DÉBITO"}, {"CRE", "CRÉDITO"}};

QString NomeFormaPrecoDif(const QString& codigo) {
    for (const FormaPrecoDif& f : FormasPrecoDif)
        if (codigo == QLatin1String(f.codigo)) return QString::fromUtf8(f.nome);
    return {};
}

}  // namespace precos_pag_det

bool ServicoPOS::PaginaPrecosPorForma(const QString& chave, const RequisicaoTerminal& r, QString& msg, PaginaTerminal& p) {
    using namespace precos_pag_det;
    if (!vendedorInformado(chave, msg)) return false;
    PrecosBico b;
    if (!LeiaPrecosBico(config_, r.valor(QStringLiteral("QUERY.BICO=")), b, msg)) return false;
    p.clear();
    pagina::CabecalhoHTML(p);
    p << QStringLiteral("<form method=\"GET\" action=\"") + Esc(base()) + QStringLiteral("veruzid.php\">")
      << QStringLiteral("<input type=\"hidden\" name=\"action\" value=\"calc_showpreco\">");
    Titulos(b, p);
    p << QStringLiteral("<p>")
      << AlinheTextoEsquerda(QStringLiteral("> PADRAO"), 8) + AlinheTextoDireita(QStringLiteral("R$") + Preco(b.padrao), 11) +
             QStringLiteral(" ]<br>")
      << Oculto("preco_padrao", ValorToTexto3Dec(b.padrao)) << Oculto("numero_bico", QString::number(b.numero))
      << Oculto("descricao_bico", b.descricao) << QStringLiteral("<select name=\"Pagamento\">");
    const auto opcao = [&](const char* codigo, const QString& rotulo, Valor preco) {
        p << QStringLiteral("<option value=\"") + QLatin1String(codigo) + QStringLiteral("\">") +
                 Esc(AlinheTextoEsquerda(rotulo, 8)) + AlinheTextoDireita(QStringLiteral("R$") + Preco(preco), 9) +
                 QStringLiteral("</option>");
    };
    if (!b.nomeDinheiro.isEmpty()) opcao("DIN", b.nomeDinheiro, b.dinheiro);
    opcao("DEB", QStringLiteral("DEBITO"), b.debito);
    opcao("CRE", QStringLiteral("CREDITO"), b.credito);
    p << QStringLiteral("</select><br>") << QStringLiteral("<p>") << Oculto("preco_DIN", ValorToTexto3Dec(b.dinheiro))
      << Oculto("preco_DEB", ValorToTexto3Dec(b.debito)) << Oculto("preco_CRE", ValorToTexto3Dec(b.credito))
      << QStringLiteral("> Valor desejado R$:<br>") << QStringLiteral("<input type=\"text\" name=\"Valor\" value=\"\">")
      << QStringLiteral("<br>") << QStringLiteral("<p>") << QStringLiteral("<p>")
      << QStringLiteral("<input type=\"submit\" name=\"btnGo\" value=\"Avancar\">")
      << QStringLiteral("<a href=\"") + Esc(base()) + QStringLiteral("veruzid.php/req?action=MAINMENU\">( ") +
             AlinheTextoEsquerda(QStringLiteral("Retornar"), 17) + QStringLiteral(")</a>")
      << QStringLiteral("</form>");
    pagina::RodapeHTML(p);
    return true;
}

bool ServicoPOS::ExibaCalculoPreco(const QString& chave, const RequisicaoTerminal& r, QString& msg, PaginaTerminal& p) {
    using namespace precos_pag_det;
    if (!vendedorInformado(chave, msg)) return false;
    bool ok = false;
    const Valor valor = TextoToValor(r.valor(QStringLiteral("QUERY.VALOR=")).trimmed(), &ok).divididoPor(Valor::deInteiro(100));
    if (!ok || valor < Valor::deInteiro(1)) {
        msg = QStringLiteral("Valor inválido para abastecimento!");
        return false;
    }
    // The prices come back from the terminal in the page's hidden fields: read as numbers only.
    const auto preco = [&](const char* campo) {
        bool lido = false;
        const Valor v = TextoToValor3Dec(r.valor(QLatin1String(campo)).trimmed(), &lido);
        return lido ? v : Valor();
    };
    const Valor padrao = preco("QUERY.PRECO_PADRAO=");
    const QString forma = r.valor(QStringLiteral("QUERY.PAGAMENTO=")).trimmed().toUpper();
    PrecosBico b;
    b.numero = TextoToInteiro(r.valor(QStringLiteral("QUERY.NUMERO_BICO=")));
    b.descricao = r.valor(QStringLiteral("QUERY.DESCRICAO_BICO="));
    const Valor precoForma = forma == QLatin1String("DIN")   ? preco("QUERY.PRECO_DIN=")
                             : forma == QLatin1String("DEB") ? preco("QUERY.PRECO_DEB=")
                             : forma == QLatin1String("CRE") ? preco("QUERY.PRECO_CRE=")
                                                              : Valor();
    const bool conhecida = forma == QLatin1String("DIN") || forma == QLatin1String("DEB") || forma == QLatin1String("CRE");
    // A product without a price gives no amount to fuel.
    if (conhecida && (precoForma <= Valor() || padrao <= Valor())) {
        msg = QStringLiteral("Preco do bico NAO<br>definido para esta<br>forma de pagamento!");
        return false;
    }
    p.clear();
    pagina::CabecalhoHTML(p);
    p << QStringLiteral("<form method=\"GET\" action=\"") + Esc(base()) + QStringLiteral("veruzid.php\">")
      << QStringLiteral("<input type=\"hidden\" name=\"action\" value=\"MAINMENU\">");
    Titulos(b, p);
    p << QStringLiteral("<p>")
      << AlinheTextoEsquerda(QStringLiteral("> PADRAO"), 10) + AlinheTextoDireita(QStringLiteral("R$ ") + Preco(padrao), 11) +
             QStringLiteral("<br>")
      << QStringLiteral("<p>");
    if (conhecida) {
        const QString rotulo = forma == QLatin1String("DIN")   ? QStringLiteral("> DINHEIRO")
                               : forma == QLatin1String("DEB") ? QStringLiteral("> DEBITO")
                                                                : QStringLiteral("> CREDITO");
        // The amount at the form's price is the same litres at the pump's standard price.
        const Valor bomba = ArredondeValor(2, valor.vezes(padrao).divididoPor(precoForma));
        p << QStringLiteral("> PAGANDO EM<br>")
          << AlinheTextoEsquerda(rotulo, 10) + AlinheTextoDireita(QStringLiteral("R$ ") + Preco(precoForma), 11) + QStringLiteral("<br>")
          << QStringLiteral("<p>")
          << AlinheTextoEsquerda(QStringLiteral("> ABASTECA"), 10) + AlinheTextoDireita(QStringLiteral("R$ ") + Quantia(bomba), 11) +
                 QStringLiteral("<br>");
        if (bomba > valor)
            p << AlinheTextoEsquerda(QStringLiteral("> DESCONTO"), 11) +
                     AlinheTextoDireita(QStringLiteral("R$ ") + Quantia(bomba - valor), 10) + QStringLiteral("<br>");
        else if (bomba < valor)
            p << AlinheTextoEsquerda(QStringLiteral("> ACRESCIMO"), 11) +
                     AlinheTextoDireita(QStringLiteral("R$ ") + Quantia(valor - bomba), 10) + QStringLiteral("<br>");
    }
    p << QStringLiteral("<p>") << QStringLiteral("<p>") << QStringLiteral("<input type=\"submit\" name=\"btnGo\" value=\"Ok\">")
      << QStringLiteral("</form>");
    pagina::RodapeHTML(p);
    return true;
}

bool ServicoPOS::PaginaEscolhaFormaPrecoDif(const QString& chave, const RequisicaoTerminal& r, QString& msg,
                                            PaginaTerminal& p) {
    using namespace precos_pag_det;
    if (!vendedorInformado(chave, msg)) return false;
    PrecosBico b;
    if (!LeiaPrecosBico(config_, r.valor(QStringLiteral("QUERY.BICO=")), b, msg)) return false;
    p.clear();
    pagina::CabecalhoHTML(p);
    Titulos(b, p);
    p << QStringLiteral("<p>") << QStringLiteral("Selecione a forma de<br>") << QStringLiteral("pagamento que será<br>")
      << QStringLiteral("utilizada no bico ") + IntToStrZeros(2, b.numero) + QStringLiteral(":<br>") << QStringLiteral("<p>");
    const auto link = [&](const char* codigo, Valor preco) {
        const QString nome = NomeFormaPrecoDif(QLatin1String(codigo));
        p << QStringLiteral("<a href=\"") + Esc(base()) + QStringLiteral("veruzid.php/req?action=preco_dif_conf|") +
                 QString::number(b.numero) + QLatin1Char('|') + QLatin1String(codigo) + QLatin1Char('|') +
                 ValorToTexto3Dec(preco) + QStringLiteral("\">") + nome +
                 AlinheTextoDireita(QStringLiteral("R$") + Preco(preco), 20 - int(nome.size())) + QStringLiteral("</a>");
    };
    link("PADRAO", b.padrao);
    if (!b.nomeDinheiro.isEmpty()) link("DIN", b.dinheiro);
    link("DEB", b.debito);
    link("CRE", b.credito);
    p << QStringLiteral("<p>")
      << QStringLiteral("<a href=\"") + Esc(base()) + QStringLiteral("veruzid.php/req?action=MAINMENU\">") +
             AlinheTextoEsquerda(QStringLiteral("Retornar"), 17) + QStringLiteral("</a>");
    pagina::RodapeHTML(p);
    return true;
}

bool ServicoPOS::ConfirmePrecoDiferenciado(const QString& chave, int32_t bico, QString& msg, PaginaTerminal& p, Valor preco,
                                           const QString& forma) {
    using namespace precos_pag_det;
    if (!vendedorInformado(chave, msg)) return false;
    const QString nome = NomeFormaPrecoDif(forma);
    // The form and price come back in the terminal's link: the pump is only ever asked the price
    // the station gives that form now.
    PrecosBico b;
    if (!LeiaPrecosBico(config_, QString::number(bico), b, msg)) return false;
    const bool dinheiro = forma == QLatin1String("DIN") && !b.nomeDinheiro.isEmpty();
    if (nome.isEmpty() || (forma == QLatin1String("DIN") && !dinheiro)) {
        msg = QStringLiteral("Forma de pagamento<br>NAO reconhecida!");
        return false;
    }
    preco = forma == QLatin1String("PADRAO") ? b.padrao
            : dinheiro                       ? b.dinheiro
            : forma == QLatin1String("DEB")  ? b.debito
                                             : b.credito;
    sessoes_.GraveSessao(chave, QStringLiteral("MAIN"),
                         {QStringLiteral("PRECO_DIF.NOVO_VALOR"), QStringLiteral("PRECO_DIF.FORMAPG"),
                          QStringLiteral("PRECO_DIF.NUMERO_BICO")},
                         {ValorToTexto3Dec(preco), forma, QString::number(bico)});
    return pagina::PaginaEscolha(
        QStringLiteral("Confirma o pagamento<br>em \"") + Esc(nome) + QStringLiteral("\" para o<br>") +
            QStringLiteral("próximo abastecimento<br>") + QStringLiteral("do bico ") + IntToStrZeros(2, bico) +
            QStringLiteral(", ao preço<br>") + QStringLiteral("de R$ ") + ValorToTexto3Dec(preco) + QStringLiteral("/Lm3?<p>"),
        QStringLiteral("Sim"), base() + QStringLiteral("veruzid.php/req?action=preco_dif_exec"), QStringLiteral("Não"),
        base() + QStringLiteral("veruzid.php"), true, p);
}

bool ServicoPOS::ExecutePrecoDiferenciado(const QString& chave, PaginaTerminal& p, QString& msg) {
    using namespace precos_pag_det;
    if (!vendedorInformado(chave, msg)) return false;
    const QHash<QString, QString> s = sessoes_.LeiaSessao(chave);
    const Valor preco = TextoToValor3Dec(s.value(QStringLiteral("PRECO_DIF.NOVO_VALOR")));
    const QString forma = s.value(QStringLiteral("PRECO_DIF.FORMAPG"));
    const int32_t bico = TextoToInteiro(s.value(QStringLiteral("PRECO_DIF.NUMERO_BICO")));
    const int32_t vendedor = TextoToInteiro(s.value(QStringLiteral("VENDEDOR_CODIGOPEMU")));
    const int32_t requisicao = SoliciteMudancaPrecoBomba(bico, vendedor, forma, preco);
    p.clear();
    pagina::PaginaRedirecionamento(p,
                                   QStringLiteral("Alterando o preço do<br>bico ") + IntToStrZeros(2, bico) +
                                       QStringLiteral(" p/ R$ ") + ValorToTexto3Dec(preco) + QStringLiteral(".<br>") +
                                       QStringLiteral("POR FAVOR, NÃO retire<br>") + QStringLiteral("o bico da bomba duran<br>") +
                                       QStringLiteral("te este processo.<br>") + QStringLiteral("AGUARDE..."),
                                   base() + QStringLiteral("veruzid.php/req?action=preco_dif_resp|") + QString::number(requisicao),
                                   10);
    return true;
}

ServicoPOS::RespostaPrecoDif ServicoPOS::AguardeRespostaPrecoDiferenciado(const QString& chave, int32_t requisicao,
                                                                         QString& msg) {
    using namespace precos_pag_det;
    if (!vendedorInformado(chave, msg)) return RespostaPrecoDif::Recusado;
    const QString recusa = QStringLiteral(
        "NÃO foi possível alterar o preço do bico! Verifique se o bico está na bomba e tente novamente.");
    msg = recusa;
    if (requisicao < 1 || conexaoAutomacao_ == nullptr) return RespostaPrecoDif::Recusado;
    Transacao t(conexaoAutomacao_);
    t.SomenteLeitura = true;
    Consulta q(conexaoAutomacao_, &t);
    q.definaSQL({QStringLiteral("select STATUS from VERUZID_PPL_MODPG"), QStringLiteral("where INDEXFIELD=:INDEXFIELD")});
    q.parametro("INDEXFIELD", ValorSQL(requisicao));
    if (!q.abra() || q.eof()) return RespostaPrecoDif::Recusado;
    const QString status = q.campo(QStringLiteral("STATUS")).texto().trimmed();
    if (status == QLatin1String("?")) return RespostaPrecoDif::Pendente;
    if (status != QLatin1String("A")) return RespostaPrecoDif::Recusado;
    msg = QStringLiteral("Preço alterado!<br>Confira o valor antes<br>de iniciar o abasteci<br>mento.<br><p>Peça ao cliente "
                         "que<br>verifique o visor da<br>bomba.<br>");
    return RespostaPrecoDif::Aplicado;
}

int32_t ServicoPOS::SoliciteMudancaPrecoBomba(int32_t bico, int32_t vendedor, const QString& forma, Valor preco) {
    using namespace precos_pag_det;
    if (!config_.PrecoDiferenciado || conexaoAutomacao_ == nullptr) return 0;
    QString hexa = config_.Precos != nullptr ? config_.Precos->CodigoHexaDoBico(bico) : QString();
    if (hexa.isEmpty()) {
        RegBico b;
        if (ReturnBico_ByCodigoVenda(bico, b)) hexa = QString(b.leia<"Hexa">()).trimmed();
    }
    if (hexa.isEmpty() || preco <= Valor()) return 0;
    Transacao t(conexaoAutomacao_);
    Consulta q(conexaoAutomacao_, &t);
    q.definaSQL(QStringLiteral("select current_timestamp as AGORA, gen_id(VERUZID_PPL_MODPG_G1, 1) as ID from RDB$DATABASE"));
    if (!q.abra() || q.eof()) return 0;
    const QDateTime agora = q.campo(QStringLiteral("AGORA")).dataHora();
    const int32_t chave = q.campo(QStringLiteral("ID")).inteiro();
    q.feche();
    if (chave < 1) return 0;
    q.definaSQL({QStringLiteral("insert into VERUZID_PPL_MODPG"),
                 QStringLiteral("(INDEXFIELD, BICO_HEXA, PPL_BICO, CODIGO_VENDEDOR, STATUS, DATAHORA_PEDIDO,"),
                 QStringLiteral("DATAHORA_PPL, MODALIDADE_PGTO, ABASTECIMENTO_ID, DATAHORA_CAPTURA, VALOR_ABASTECIMENTO)"),
                 QStringLiteral("values"),
                 QStringLiteral("(:INDEXFIELD, :BICO_HEXA, :PPL_BICO, :CODIGO_VENDEDOR, :STATUS, :DATAHORA_PEDIDO,"),
                 QStringLiteral(":DATAHORA_PPL, :MODALIDADE_PGTO, :ABASTECIMENTO_ID, :DATAHORA_CAPTURA, :VALOR_ABASTECIMENTO)")});
    q.parametro("INDEXFIELD", ValorSQL(chave));
    q.parametro("BICO_HEXA", ValorSQL(hexa));
    q.parametro("PPL_BICO", ValorSQL(preco));
    q.parametro("CODIGO_VENDEDOR", ValorSQL(vendedor));
    q.parametro("STATUS", ValorSQL(QStringLiteral("?")));
    q.parametro("DATAHORA_PEDIDO", ValorSQL(DataHoraToSegundos(agora.toString(QStringLiteral("dd/MM/yyyy")),
                                                               agora.toString(QStringLiteral("hh:mm:ss")))));
    q.parametro("DATAHORA_PPL", ValorSQL(0));
    q.parametro("MODALIDADE_PGTO", ValorSQL(forma));
    q.parametro("ABASTECIMENTO_ID", ValorSQL(0));
    q.parametro("DATAHORA_CAPTURA", ValorSQL(0));
    q.parametro("VALOR_ABASTECIMENTO", ValorSQL(0));
    if (!q.execute() || q.linhasAfetadas() < 1 || !t.confirme()) return 0;
    return chave;
}

ServicoPOS::PrecoPreset ServicoPOS::SoliciteMudancaPrecoPreset(int32_t bico, int32_t vendedor, const QString& tipoCartao) {
    const bool debito = tipoCartao == QLatin1String("DEB");
    if ((!debito && tipoCartao != QLatin1String("CRE")) || !config_.PrecoDiferenciado) return PrecoPreset::NaoPedido;
    Valor preco = ReturnPrecoBico_ByCodigoVenda(bico);
    const int32_t grupo = debito ? config_.PrecoEspecialDebito : config_.PrecoEspecialCredito;
    if (grupo > 0 && config_.Precos != nullptr && preco > Valor()) {
        Valor especial = preco;
        config_.Precos->CalculePrecoEspecial(grupo, bico, preco, preco, Valor::deInteiro(1), especial);
        if (especial > Valor()) preco = especial;
    }
    return SoliciteMudancaPrecoBomba(bico, vendedor, tipoCartao, preco) > 0 ? PrecoPreset::Pedido : PrecoPreset::Falhou;
}
