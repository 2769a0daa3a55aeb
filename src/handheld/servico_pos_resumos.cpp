// The report pages of the other-options menu: the sales summaries of the seller and of the
// terminal, the nozzles' totalizer position, the closing of a sales period and the daily summary.
// Each printed report is the menu page again, with the lines to print in the form "frmIMP".
#include "handheld/servico_pos.h"

#include "common/calendario.h"
#include "common/texto.h"
#include "common/valores.h"
#include "data/consulta.h"
#include "data/transacao.h"
#include "handheld/registros_pos.h"
#include "handheld/resumos_pos.h"
#include "registry/nozzles/bicos.h"

#include <algorithm>

using pagina::Esc;

namespace resumos_pag_det {

const QString SemVendedor = QStringLiteral("Vendedor NAO foi informado na etapa anterior!");
const QString NenhumRegistro = QStringLiteral("Nenhum registro de venda foi encontrado!");
const QString NenhumResumo = QStringLiteral("nenhum resumo de venda<br>foi encontrado ate<br>o momento!");

QString Pre(const QString& linha) { return QStringLiteral("<PRE>") + Esc(linha) + QStringLiteral("</PRE>"); }

QString Retornar(const QString& base) {
    return QStringLiteral("<a href=\"") + Esc(base) + QStringLiteral("veruzid.php/req?action=MAINMENU\">( ") +
           AlinheTextoEsquerda(QStringLiteral("Retornar"), 17) + QStringLiteral(")</a>");
}

// The head of a summary's choice page: the form sent to the action, under the two banners.
void AbraPaginaEscolha(PaginaTerminal& p, const QString& base, const QString& acao, const QString& titulo, bool gerente) {
    p.clear();
    pagina::CabecalhoHTML(p);
    p << QStringLiteral("<form method=\"GET\" action=\"") + Esc(base) + QStringLiteral("veruzid.php\">")
      << QStringLiteral("<input type=\"hidden\" name=\"action\" value=\"") + acao + QStringLiteral("\">")
      << pagina::Banner(QStringLiteral("POS PEMU SISTEMAS"), gerente) << pagina::Banner(titulo, gerente);
}

}  // namespace resumos_pag_det

void ServicoPOS::acrescenteImpressao(PaginaTerminal& p, const QStringList& linhas, const QString& login, int brancos) {
    using namespace resumos_pag_det;
    // The menu's foot goes after the block.
    const QString rodape = p.isEmpty() ? QString() : p.takeLast();
    p << QStringLiteral("<form name=\"frmIMP\" action=\"") + Esc(base()) + QStringLiteral("veruzid.php/req\">");
    for (const QString& linha : linhas) p << Pre(linha);
    p << QStringLiteral("<PRE> </PRE>") << Pre(QString(LarguraResumoPOS, QLatin1Char('-')))
      << QStringLiteral("<PRE>IMPRESSO POR ") + Esc(login) + QStringLiteral("</PRE>");
    for (int i = 0; i < brancos; ++i) p << QStringLiteral("<PRE> </PRE>");
    p << QStringLiteral("</form>");
    if (!rodape.isEmpty()) p << rodape;
}

bool ServicoPOS::PaginaResumoVendas(const QString& chave, int32_t rv, QString& msg, PaginaTerminal& p, bool porVendedor) {
    using namespace resumos_pag_det;
    QString login;
    if (!vendedorInformado(chave, msg, &login)) return false;
    const int32_t vendedor = sessoes_.LeiaCampoSessao(chave, QStringLiteral("VENDEDOR_CODIGOPEMU")).toInt();
    const OrigemResumoPOS origem{config_.NomeEmpresa, config_.CNPJEmpresa, chave, terminais_.NumeroSerieTerminal(chave)};
    QStringList linhas;
    if (!ResumoVendasRV(conexaoServidor_, origem, rv, linhas, porVendedor ? vendedor : 0, vendedor) || linhas.isEmpty()) {
        msg = NenhumRegistro;
        return false;
    }
    PaginaOutrasOpcoes(chave, p);
    acrescenteImpressao(p, linhas, login, 7);
    return true;
}

bool ServicoPOS::PaginaPosicaoEncerrantes(const QString& chave, PaginaTerminal& p, QString& msg) {
    using namespace resumos_pag_det;
    QString login;
    if (!vendedorInformado(chave, msg, &login)) return false;
    const QString semBicos = QStringLiteral("Nenhuma informacao sobre bicos foi encontrada no PEMUAutomacao!");
    struct Linha {
        int32_t numero = 0;
        QString texto;
    };
    QList<Linha> registros;
    {
        if (conexaoAutomacao_ == nullptr) {
            msg = QStringLiteral("Erro SQL ao ler informacoes no PEMUAutomacao!");
            return false;
        }
        Transacao t(conexaoAutomacao_);
        t.SomenteLeitura = true;
        Consulta q(conexaoAutomacao_, &t);
        q.definaSQL(QStringLiteral("select BICO, PPL, ENCERRANTE_LINHA from POSICAO_BICO"));
        if (!q.abra()) {
            msg = QStringLiteral("Erro SQL ao ler informacoes no PEMUAutomacao!");
            return false;
        }
        if (q.eof()) {
            msg = semBicos;
            return false;
        }
        for (; !q.eof(); q.proximo()) {
            const BicoPorHexa b = LocalizeBicoPorHexa(q.campo(QStringLiteral("BICO")).texto().trimmed());
            if (!b.encontrado) continue;
            RegBico bico;
            const int32_t tanque = ReturnBico_ByCodigoVenda(b.numero, bico) ? int32_t(bico.leia<"TanqueLMC">()) : 0;
            registros.append({b.numero, AlinheTextoEsquerda(IntToStrZeros(2, b.numero), 3) + QStringLiteral("  ") +
                                            IntToStrZeros(2, tanque) + QStringLiteral("   ") +
                                            AlinheTextoEsquerda(b.sigla.left(8) + QLatin1Char(' '), 8) +
                                            AlinheTextoDireita(ValorToTexto3Dec(q.campo(QStringLiteral("PPL")).valor()), 6) +
                                            AlinheTextoDireita(ValorToTextoMilhar(2, q.campo(QStringLiteral("ENCERRANTE_LINHA")).valor()), 18)});
        }
    }
    if (registros.isEmpty()) {
        msg = semBicos;
        return false;
    }
    std::stable_sort(registros.begin(), registros.end(), [](const Linha& a, const Linha& b) { return a.numero < b.numero; });
    QStringList linhas{CentralizeTexto(QStringLiteral("POSICAO DOS ENCERRANTES"), LarguraResumoPOS),
                       CentralizeTexto(ReturnDataAtual() + QStringLiteral(" AS ") + ReturnHoraAtual(), LarguraResumoPOS),
                       QString(LarguraResumoPOS, QLatin1Char(' ')),
                       AlinheTextoEsquerda(QStringLiteral("BI"), 3) + QStringLiteral("  TQ   ") +
                           AlinheTextoEsquerda(QStringLiteral("COMB "), 8) + AlinheTextoDireita(QStringLiteral("R$/L"), 6) +
                           AlinheTextoDireita(QStringLiteral("ENCERRANTE"), 18),
                       QString(LarguraResumoPOS, QLatin1Char('-'))};
    for (const Linha& l : registros) linhas << l.texto;
    PaginaOutrasOpcoes(chave, p);
    // The block of this report carries its own closing lines: dashes, who printed, seven blanks.
    const QString rodape = p.takeLast();
    p << QStringLiteral("<form name=\"frmIMP\" action=\"") + Esc(base()) + QStringLiteral("veruzid.php/req\">");
    for (const QString& linha : linhas) p << Pre(linha);
    p << Pre(QString(LarguraResumoPOS, QLatin1Char('-'))) << QStringLiteral("<PRE>IMPRESSO POR ") + Esc(login) + QStringLiteral("</PRE>");
    for (int i = 0; i < 7; ++i) p << Pre(QString(LarguraResumoPOS, QLatin1Char(' ')));
    p << QStringLiteral("</form>") << rodape;
    return true;
}

bool ServicoPOS::PaginaEncerramentoPOS(const QString& chave, QString& msg, PaginaTerminal& p) {
    using namespace resumos_pag_det;
    if (!vendedorInformado(chave, msg)) return false;
    QList<PeriodoPOS> periodos;
    if (!ListeRVs(conexaoServidor_, terminais_.NumeroSerieTerminal(chave), periodos)) {
        msg = NenhumResumo;
        return false;
    }
    const bool gerente = ehGerenteDaSessao(chave);
    AbraPaginaEscolha(p, base(), QStringLiteral("encpos_exec"), QStringLiteral("ENCERRAMENTO POS"), gerente);
    p << QStringLiteral("<p>") << QStringLiteral("> Selecione o resumo <br>") << QStringLiteral("> de vendas desejado:<br>")
      << QStringLiteral("<select name=\"RV_ID\">");
    for (const PeriodoPOS& rv : periodos) {
        QString texto = IntToStrZeros(7, rv.numero);
        if (rv.fechamento > Valor()) {
            QString data, hora;
            SegundosToDataHoraTextos(rv.fechamento, data, hora);
            texto += QLatin1Char(' ') + data.left(5) + QLatin1Char(' ') + hora.left(5);
        } else {
            texto += QStringLiteral(" ABERTO");
        }
        p << QStringLiteral("<option value=\"") + QString::number(rv.numero) + QStringLiteral("\">") + texto +
                 QStringLiteral("</option>");
    }
    p << QStringLiteral("</select><br><p>") << QStringLiteral("> O que deseja fazer?<br>")
      << QStringLiteral("<select name=\"RV_ACAO\">") << QStringLiteral("<option value=\"IMP\">IMPRIMIR ESTE RV</option>")
      << QStringLiteral("<option value=\"ENC\">ENCERRAR ESTE RV</option>") << QStringLiteral("</select>")
      << QStringLiteral("<br>") << QStringLiteral("<p>") << QStringLiteral("<p>")
      << QStringLiteral("<input type=\"submit\" name=\"btnGo\" value=\"Executar\">") << Retornar(base())
      << QStringLiteral("</form>");
    pagina::RodapeHTML(p);
    return true;
}

bool ServicoPOS::ExecuteEncerramentoPOS(const QString& chave, const RequisicaoTerminal& r, QString& msg, PaginaTerminal& p) {
    using namespace resumos_pag_det;
    QString login;
    if (!vendedorInformado(chave, msg, &login)) return false;
    const int32_t rv = TextoToInteiro(r.valor(QStringLiteral("QUERY.RV_ID=")).trimmed());
    if (rv <= 0) {
        msg = QStringLiteral("Selecione um resumo de<br>vendas valido para<br>impressao/encerramento!");
        return false;
    }
    const QString serie = terminais_.NumeroSerieTerminal(chave);
    const int32_t vendedor = sessoes_.LeiaCampoSessao(chave, QStringLiteral("VENDEDOR_CODIGOPEMU")).toInt();
    // Only the terminal's open period closes; any other choice is printed as it is.
    if (r.valor(QStringLiteral("QUERY.RV_ACAO=")).trimmed().toUpper() == QLatin1String("ENC") &&
        RVAtual(conexaoServidor_, serie, 0, false) == rv)
        EncerreRV(conexaoServidor_, serie, vendedor);
    const OrigemResumoPOS origem{config_.NomeEmpresa, config_.CNPJEmpresa, chave, serie};
    QStringList linhas;
    if (!ResumoVendasRV(conexaoServidor_, origem, rv, linhas, 0, vendedor) || linhas.isEmpty()) {
        msg = NenhumRegistro;
        return false;
    }
    if (!PaginaMenuPrincipal(chave, p)) {
        msg = SemVendedor;
        return false;
    }
    acrescenteImpressao(p, linhas, login, 7);
    return true;
}

bool ServicoPOS::PaginaVendaDiariaPOS(const QString& chave, QString& msg, PaginaTerminal& p) {
    using namespace resumos_pag_det;
    if (!vendedorInformado(chave, msg)) return false;
    QList<PeriodoPOS> periodos;
    if (!ListeRVs(conexaoServidor_, terminais_.NumeroSerieTerminal(chave), periodos)) {
        msg = NenhumResumo;
        return false;
    }
    const bool gerente = ehGerenteDaSessao(chave);
    AbraPaginaEscolha(p, base(), QStringLiteral("reldiapos_exec"), QStringLiteral("VENDA DIARIA POS"), gerente);
    p << QStringLiteral("<p>") << QStringLiteral("> Selecione a data <br>") << QStringLiteral("> desejada:<br>")
      << QStringLiteral("<select name=\"DATA_RESUMO\">");
    for (const QString& dia : DiasResumoPOS(ReturnDataAtual()))
        p << QStringLiteral("<option value=\"") + dia + QStringLiteral("\">") + dia + QStringLiteral(" (") +
                 DiaSemanaResumoPOS(dia) + QStringLiteral(")</option>");
    p << QStringLiteral("</select><br><p>") << QStringLiteral("> Tipo de relatório?<br>")
      << QStringLiteral("<select name=\"TIPO_RESUMO\">") << QStringLiteral("<option value=\"S\">SINTÉTICO</option>")
      << QStringLiteral("<option value=\"A\">ANALÍTICO</option>") << QStringLiteral("</select>") << QStringLiteral("<br>")
      << QStringLiteral("<p>") << QStringLiteral("<p>") << QStringLiteral("<input type=\"submit\" name=\"btnGo\" value=\"Executar\">")
      << Retornar(base()) << QStringLiteral("</form>");
    pagina::RodapeHTML(p);
    return true;
}

bool ServicoPOS::ExecuteVendaDiariaPOS(const QString& chave, const RequisicaoTerminal& r, QString& msg, PaginaTerminal& p) {
    using namespace resumos_pag_det;
    QString login;
    if (!vendedorInformado(chave, msg, &login)) return false;
    const bool sintetico = r.valor(QStringLiteral("QUERY.TIPO_RESUMO=")).trimmed().toUpper() == QLatin1String("S");
    const OrigemResumoPOS origem{config_.NomeEmpresa, config_.CNPJEmpresa, chave, terminais_.NumeroSerieTerminal(chave)};
    QStringList linhas;
    if (!ResumoVendasDia(conexaoServidor_, origem, r.valor(QStringLiteral("QUERY.DATA_RESUMO=")).trimmed(), linhas, sintetico) ||
        linhas.isEmpty()) {
        msg = NenhumRegistro;
        return false;
    }
    if (!PaginaMenuPrincipal(chave, p)) {
        msg = SemVendedor;
        return false;
    }
    acrescenteImpressao(p, linhas, login, 7);
    return true;
}
