#include "printers/simulador/convecf_simulada.h"

#include "common/arquivo_texto.h"
#include "common/caminhos.h"
#include "common/codec.h"
#include "common/config_ini.h"
#include "common/documentos.h"
#include "common/estado.h"
#include "common/texto.h"
#include "common/valores.h"
#include "printers/configuracao_ecf.h"
#include "printers/simulador/biblioteca_em_uso.h"
#include "printers/simulador/memorias_simuladas.h"

#include <QFile>
#include <QThread>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>

namespace convecfsimulada {

const QString IndicesConv = QStringLiteral("123456789ABCDEFG");

QString zerosConv(int largura, int64_t n) { return IntToStrZeros(largura, n < 0 ? -n : n); }
QString centavosConv(Valor v, int largura) { return zerosConv(largura, v.bruto() / 100); }

// A value text with a decimal comma as the library takes it; false for anything else.
bool valorConv(const QString& texto, Valor& v) {
    bool ok = false;
    v = TextoToValor4Dec(texto.trimmed(), &ok);
    return ok && !texto.trimmed().isEmpty();
}

void escrevaConv(QByteArray& buffer, const QByteArray& b) {
    std::memcpy(buffer.data(), b.constData(), size_t(qMin(buffer.size(), b.size())));
}

bool mesmoNomeConv(const QString& a, const QString& b) {
    return UpperCaseSemAcentos(a.trimmed()).left(15) == UpperCaseSemAcentos(b.trimmed()).left(15);
}

}  // namespace convecfsimulada

using namespace convecfsimulada;

ConvECFSimulada::ConvECFSimulada(const QString& pasta) : LigacaoECFSimulado(pasta) {}

int ConvECFSimulada::comando(const QString& descricao, const std::function<StatusECF()>& acao) {
    if (!conectada()) return 0;
    const FalhaComandoECF f = receba("ECF_" + descricao, "CONVECF");
    switch (f) {
    case FalhaComandoECF::SemResposta: return 0;
    case FalhaComandoECF::NAK:
    case FalhaComandoECF::Erro: ultimo_ = ecf_->recuse(RecusaECF::NaoExecutado); return -27;
    case FalhaComandoECF::Nenhuma: break;
    }
    ultimo_ = acao();
    if (ultimo_.executado()) return 1;
    return ultimo_.recusa == RecusaECF::TipoParametro ? -2 : -27;
}

int ConvECFSimulada::leituras(const QString& descricao,
                              const std::function<void(const std::function<void(QByteArray&, const QString&)>&)>& preencha) {
    return comando(descricao, [&] {
        preencha([&](QByteArray& buffer, const QString& texto) {
            escrevaResposta(buffer, respostaLida(descricao, Codec::paraWin1252(texto)));
        });
        return ecf_->sucesso();
    });
}

int ConvECFSimulada::leitura(const QString& descricao, QByteArray& buffer, const std::function<QString()>& resposta) {
    return leituras(descricao, [&](const auto& escreva) { escreva(buffer, resposta()); });
}

bool ConvECFSimulada::retorno(const QStringList& linhas) const {
    // A library that answers success and leaves the file as it was.
    if (semArquivoNovo()) return true;
    return ecf_->graveArquivoLeitura(caminho(PastaRetornoConvECF(), "Retorno.txt"), linhas);
}

// --- Port and status ----------------------------------------------------------------------------

int ConvECFSimulada::ECF_AbrePortaSerial() { return comando("AbrePortaSerial", [&] { return ecf_->sucesso(); }); }
int ConvECFSimulada::ECF_FechaPortaSerial() { return 1; }
int ConvECFSimulada::ECF_RetornoImpressora(int& ack, int& st1, int& st2) {
    ack = st1 = st2 = 0;
    if (!conectada()) return 0;
    ecf_->jornal("ST", "ECF_RetornoImpressora");
    if (ecf_->falhas().semResposta) return 0;
    ack = 6;
    st1 = ultimo_.st1;
    st2 = ultimo_.st2;
    return 1;
}
int ConvECFSimulada::ECF_ProgramaHorarioVerao() {
    return comando("ProgramaHorarioVerao", [&] { return ecf_->programaHorarioVerao(); });
}

// --- Tables -------------------------------------------------------------------------------------

int ConvECFSimulada::ECF_LerAliquotasComIndice(QByteArray& aliquotas) {
    return leitura("LerAliquotasComIndice", aliquotas, [&] {
        QStringList t;
        const auto& a = ecf_->dados().Aliquotas;
        for (int i = 0; i < a.size() && i < IndicesConv.size(); ++i)
            t << QString(a[i].iss ? 'S' : 'T') + IndicesConv[i] + centavosConv(a[i].taxa, 4);
        return t.join(',');
    });
}
int ConvECFSimulada::ECF_ProgramaAliquota(const QString& aliquota, int iss) {
    return comando(QStringLiteral("ProgramaAliquota %1|%2").arg(aliquota).arg(iss), [&] {
        Valor v;
        if (!valorConv(aliquota, v) || v.bruto() <= 0) return ecf_->recuse(RecusaECF::TipoParametro);
        return ecf_->programaAliquota(v, iss == 1);
    });
}
int ConvECFSimulada::ECF_ProgramaFormaPagamentoMFD(const QString& forma, const QString& vinculado) {
    return comando(QStringLiteral("ProgramaFormaPagamentoMFD %1|%2").arg(forma, vinculado),
                   [&] { return ecf_->programaFormaPagamento(forma); });
}
int ConvECFSimulada::ECF_VerificaDescricaoFormasPagamento(QByteArray& formas) {
    return leitura("VerificaDescricaoFormasPagamento", formas, [&] {
        QStringList t;
        for (const TotalizadorECFSimulado& f : ecf_->dados().FormasPagamento) t << f.nome.leftJustified(16, ' ', true);
        return t.join(',');
    });
}
int ConvECFSimulada::ECF_VerificaRecebimentoNaoFiscal(QByteArray& totalizadores) {
    return leitura("VerificaRecebimentoNaoFiscal", totalizadores, [&] {
        // Records 1 and 2 are the withdrawal and the supply; the named totalizers follow.
        QString t;
        const auto registro = [](int contador, Valor total, const QString& nome) {
            return zerosConv(4, contador) + centavosConv(total, 20) + nome.leftJustified(19, ' ', true) + ',';
        };
        t += registro(0, ecf_->dados().Sangrias, "SANGRIA") + registro(0, ecf_->dados().Suprimentos, "SUPRIMENTO");
        const auto& n = ecf_->dados().NaoFiscais;
        for (int i = 0; i < 48; ++i)
            t += i < n.size() ? registro(n[i].contador, n[i].totalDia, n[i].nome) : registro(0, Valor(), QString());
        return t;
    });
}
int ConvECFSimulada::ECF_NomeiaTotalizadorNaoSujeitoIcms(int indice, const QString& nome) {
    return comando(QStringLiteral("NomeiaTotalizadorNaoSujeitoIcms %1|%2").arg(indice).arg(nome),
                   [&] { return ecf_->nomeiaTotalizadorNaoFiscal(indice - 2, nome); });
}
int ConvECFSimulada::ECF_VerificaRelatorioGerencialProgMFD(QByteArray& relatorios) {
    return leitura("VerificaRelatorioGerencialProgMFD", relatorios, [&] {
        QStringList t;
        const auto& r = ecf_->dados().Relatorios;
        for (int i = 0; i < r.size(); ++i) t << zerosConv(2, i + 1) + r[i].nome.leftJustified(17, ' ', true);
        return t.join(',');
    });
}
int ConvECFSimulada::ECF_VerificaRelatorioGerencialMFD(QByteArray& relatorios) {
    return leitura("VerificaRelatorioGerencialMFD", relatorios, [&] {
        QStringList t;
        for (const TotalizadorECFSimulado& r : ecf_->dados().Relatorios)
            t << zerosConv(4, r.contador) + r.nome.leftJustified(17, ' ', true);
        return t.join(',');
    });
}
int ConvECFSimulada::ECF_NomeiaRelatorioGerencialMFD(const QString& indice, const QString& nome) {
    return comando(QStringLiteral("NomeiaRelatorioGerencialMFD %1|%2").arg(indice, nome),
                   [&] { return ecf_->nomeiaRelatorio(indice.trimmed().toInt(), nome); });
}

// --- Coupon -------------------------------------------------------------------------------------

int ConvECFSimulada::ECF_IdentificaConsumidor(const QString& nome, const QString& endereco, const QString& documento) {
    return comando(QStringLiteral("IdentificaConsumidor %1|%2|%3").arg(nome, endereco, documento), [&] {
        // Kept for the coupon the next ECF_AbreCupom opens.
        formaRecebimento_ = nome + '\n' + endereco + '\n' + documento;
        return ecf_->sucesso();
    });
}
int ConvECFSimulada::ECF_AbreCupom(const QString& documento) {
    return comando("AbreCupom " + documento, [&] {
        const QStringList c = formaRecebimento_.split('\n');
        formaRecebimento_.clear();
        const QString doc = documento.trimmed().isEmpty() ? c.value(2) : documento;
        return ecf_->abreCupom(doc, c.value(0), c.value(1));
    });
}
int ConvECFSimulada::ECF_VendeItem(const QString& codigo, const QString& descricao, const QString& aliquota,
                                   const QString& tipoQuantidade, const QString& quantidade, int casasPreco,
                                   const QString& preco, const QString& tipoDesconto, const QString& desconto) {
    const QString d = QStringLiteral("VendeItem %1|%2|%3|%4|%5|%6|%7|%8|%9")
                          .arg(codigo, descricao, aliquota, tipoQuantidade, quantidade)
                          .arg(casasPreco)
                          .arg(preco, tipoDesconto, desconto);
    return comando(d, [&] {
        ItemECFSimulado i;
        i.codigo = codigo.trimmed();
        i.descricao = descricao.trimmed();
        Valor desc;
        if (!valorConv(quantidade, i.quantidade) || !valorConv(preco, i.preco) || !valorConv(desconto, desc))
            return ecf_->recuse(RecusaECF::TipoParametro);
        // An "I" quantity is a whole number; a fraction there is a parameter the printer refuses.
        if (tipoQuantidade == "I" && !ValorInteiro(i.quantidade)) return ecf_->recuse(RecusaECF::TipoParametro);
        if (tipoQuantidade != "I" && tipoQuantidade != "F") return ecf_->recuse(RecusaECF::TipoParametro);
        i.desconto = desc;
        const QString a = aliquota.trimmed().toUpper();
        if (a == "FF" || a == "II" || a == "NN") i.aliquota = a;
        else {
            Valor taxa;
            if (!valorConv(a, taxa)) return ecf_->recuse(RecusaECF::AliquotaNaoProgramada);
            const auto& taxas = ecf_->dados().Aliquotas;
            int indice = -1;
            for (int k = 0; k < taxas.size() && indice < 0; ++k)
                if (taxas[k].taxa == taxa) indice = k;
            if (indice < 0) return ecf_->recuse(RecusaECF::AliquotaNaoProgramada);
            i.aliquota = zerosConv(2, indice + 1);
        }
        return ecf_->vendaItem(i, false);
    });
}
int ConvECFSimulada::ECF_CancelaItemAnterior() {
    return comando("CancelaItemAnterior", [&] { return ecf_->cancelaItemAnterior(); });
}
int ConvECFSimulada::ECF_CancelaItemGenerico(const QString& item) {
    return comando("CancelaItemGenerico " + item, [&] {
        bool ok = false;
        const int n = item.trimmed().toInt(&ok);
        return ok ? ecf_->cancelaItem(n) : ecf_->recuse(RecusaECF::TipoParametro);
    });
}
int ConvECFSimulada::ECF_CancelaCupom() {
    return comando("CancelaCupom", [&] { return ecf_->cancelaCupom(); });
}
int ConvECFSimulada::ECF_AcrescimoDescontoItemMFD(const QString& item, const QString& tipo, const QString& modo,
                                                  const QString& valor) {
    return comando(QStringLiteral("AcrescimoDescontoItemMFD %1|%2|%3|%4").arg(item, tipo, modo, valor), [&] {
        Valor v;
        if (modo != "$" || !valorConv(valor, v)) return ecf_->recuse(RecusaECF::TipoParametro);
        const int n = item.trimmed().toInt();
        return tipo == "D" ? ecf_->descontoItem(n, v) : ecf_->acrescimoItem(n, v);
    });
}
int ConvECFSimulada::ECF_SubTotal(QByteArray& subtotal) {
    return leitura("SubTotal", subtotal, [&] { return centavosConv(ecf_->subtotal() + ecf_->dados().Ajuste, 14); });
}
int ConvECFSimulada::ECF_NumeroCupom(QByteArray& coo) {
    return leitura("NumeroCupom", coo, [&] { return zerosConv(6, ecf_->dados().COO); });
}
int ConvECFSimulada::ECF_IniciaFechamentoCupom(const QString& tipo, const QString& modo, const QString& valor) {
    return comando(QStringLiteral("IniciaFechamentoCupom %1|%2|%3").arg(tipo, modo, valor), [&] {
        Valor v;
        if (modo != "$" || !valorConv(valor, v) || (tipo != "A" && tipo != "D"))
            return ecf_->recuse(RecusaECF::TipoParametro);
        return ecf_->iniciaFechamento(tipo == "A" ? v : -v);
    });
}
int ConvECFSimulada::ECF_EfetuaFormaPagamento(const QString& forma, const QString& valor) {
    return comando(QStringLiteral("EfetuaFormaPagamento %1|%2").arg(forma, valor), [&] {
        Valor v;
        if (!valorConv(valor, v)) return ecf_->recuse(RecusaECF::TipoParametro);
        if (ecf_->dados().Documento == DocumentoECF::Cupom) {
            const StatusECF s = ecf_->iniciaFechamento(Valor());
            if (!s.executado()) return s;
        }
        return ecf_->efetuaPagamento(forma, v);
    });
}
int ConvECFSimulada::ECF_TerminaFechamentoCupom(const QString& mensagem) {
    return comando("TerminaFechamentoCupom " + mensagem, [&] { return ecf_->terminaFechamento(mensagem); });
}
int ConvECFSimulada::ECF_FechaCupomResumido(const QString& forma, const QString& mensagem) {
    return comando(QStringLiteral("FechaCupomResumido %1|%2").arg(forma, mensagem),
                   [&] { return ecf_->fechaCupom(forma, Valor(), Valor(), mensagem); });
}
int ConvECFSimulada::ECF_StatusCupomFiscal(QByteArray& estado) {
    return leitura("StatusCupomFiscal", estado, [&] {
        const DocumentoECF d = ecf_->dados().Documento;
        return QStringLiteral("%1").arg(d == DocumentoECF::Cupom || d == DocumentoECF::Pagamento ? 1 : 0);
    });
}

// --- Day and readings ---------------------------------------------------------------------------

int ConvECFSimulada::ECF_FechamentoDoDia() {
    return comando("FechamentoDoDia", [&] { return ecf_->reducaoZ(); });
}
int ConvECFSimulada::ECF_ReducaoZ(const QString& data, const QString& hora) {
    return comando(QStringLiteral("ReducaoZ %1|%2").arg(data, hora), [&] { return ecf_->reducaoZ(); });
}
int ConvECFSimulada::ECF_LeituraX() {
    return comando("LeituraX", [&] { return ecf_->leituraX(); });
}
int ConvECFSimulada::ECF_LeituraXSerial() {
    return comando("LeituraXSerial", [&] {
        QStringList linhas;
        const StatusECF s = ecf_->leituraX(&linhas);
        if (s.executado() && !retorno(linhas)) return ecf_->recuse(RecusaECF::NaoExecutado);
        return s;
    });
}
int ConvECFSimulada::ECF_NumeroSerieMFD(QByteArray& serie) {
    return leitura("NumeroSerieMFD", serie, [&] { return ecf_->dados().NumeroSerie.leftJustified(20, ' ', true); });
}
int ConvECFSimulada::ECF_DataHoraImpressora(QByteArray& data, QByteArray& hora) {
    return leituras("DataHoraImpressora", [&](const auto& escreva) {
        escreva(data, ecf_->agora().toString("ddMMyy"));
        escreva(hora, ecf_->agora().toString("hhmmss"));
    });
}
int ConvECFSimulada::ECF_DataHoraReducao(QByteArray& data, QByteArray& hora) {
    return leituras("DataHoraReducao", [&](const auto& escreva) {
        const EstadoECFSimulado& e = ecf_->dados();
        escreva(data, e.DataUltimaReducao.isValid() ? e.DataUltimaReducao.toString("ddMMyy") : QStringLiteral("000000"));
        escreva(hora, e.DataUltimaReducao.isValid() ? e.HoraUltimaReducao : QStringLiteral("000000"));
    });
}
int ConvECFSimulada::ECF_NumeroCaixa(QByteArray& caixa) {
    return leitura("NumeroCaixa", caixa, [&] { return zerosConv(4, ecf_->dados().NumeroCaixa); });
}
int ConvECFSimulada::ECF_DataMovimento(QByteArray& data) {
    return leitura("DataMovimento", data, [&] {
        const QDate d = ecf_->dados().DataMovimento;
        return d.isValid() ? d.toString("ddMMyy") : QStringLiteral("000000");
    });
}
int ConvECFSimulada::ECF_NumeroReducoes(QByteArray& reducoes) {
    return leitura("NumeroReducoes", reducoes, [&] { return zerosConv(4, ecf_->dados().CRZ); });
}
int ConvECFSimulada::ECF_GrandeTotal(QByteArray& total) {
    return leitura("GrandeTotal", total, [&] { return centavosConv(ecf_->dados().GrandeTotal, 18); });
}
int ConvECFSimulada::ECF_DadosUltimaReducao(QByteArray& dados) {
    return leitura("DadosUltimaReducao", dados, [&] { return CamposUltimaReducaoSimulada(ecf_->dados().UltimaReducao).join(','); });
}
int ConvECFSimulada::ECF_DadosUltimaReducaoMFD(QByteArray& dados) {
    return leitura("DadosUltimaReducaoMFD", dados, [&] {
        const EstadoECFSimulado& e = ecf_->dados();
        return QStringList{e.UltimaReducao.value(0, "00"), zerosConv(6, e.CRZ), zerosConv(4, e.CRO)}.join(',');
    });
}
int ConvECFSimulada::ECF_LeituraMemoriaFiscalDataMFD(const QString& inicial, const QString& final_, const QString& tipo) {
    return comando(QStringLiteral("LeituraMemoriaFiscalDataMFD %1|%2|%3").arg(inicial, final_, tipo), [&] {
        FaixaMemoriaFiscal f;
        f.dataInicial = QDate::fromString(inicial, "dd/MM/yyyy");
        f.dataFinal = QDate::fromString(final_, "dd/MM/yyyy");
        return ecf_->leituraMemoriaFiscal(f, tipo.toLower() != "s");
    });
}
int ConvECFSimulada::ECF_LeituraMemoriaFiscalReducaoMFD(const QString& inicial, const QString& final_,
                                                        const QString& tipo) {
    return comando(QStringLiteral("LeituraMemoriaFiscalReducaoMFD %1|%2|%3").arg(inicial, final_, tipo), [&] {
        FaixaMemoriaFiscal f;
        f.porData = false;
        f.inicial = inicial.trimmed().toInt();
        f.final_ = final_.trimmed().toInt();
        return ecf_->leituraMemoriaFiscal(f, tipo.toLower() != "s");
    });
}
int ConvECFSimulada::ECF_LeituraMemoriaFiscalSerialDataMFD(const QString& inicial, const QString& final_,
                                                           const QString& tipo) {
    return comando(QStringLiteral("LeituraMemoriaFiscalSerialDataMFD %1|%2|%3").arg(inicial, final_, tipo), [&] {
        FaixaMemoriaFiscal f;
        f.dataInicial = QDate::fromString(inicial, "dd/MM/yyyy");
        f.dataFinal = QDate::fromString(final_, "dd/MM/yyyy");
        QStringList linhas;
        const StatusECF s = ecf_->leituraMemoriaFiscal(f, tipo.toLower() != "s", &linhas);
        if (s.executado() && !retorno(linhas)) return ecf_->recuse(RecusaECF::NaoExecutado);
        return s;
    });
}
int ConvECFSimulada::ECF_LeituraMemoriaFiscalSerialReducaoMFD(const QString& inicial, const QString& final_,
                                                              const QString& tipo) {
    return comando(QStringLiteral("LeituraMemoriaFiscalSerialReducaoMFD %1|%2|%3").arg(inicial, final_, tipo), [&] {
        FaixaMemoriaFiscal f;
        f.porData = false;
        f.inicial = inicial.trimmed().toInt();
        f.final_ = final_.trimmed().toInt();
        QStringList linhas;
        const StatusECF s = ecf_->leituraMemoriaFiscal(f, tipo.toLower() != "s", &linhas);
        if (s.executado() && !retorno(linhas)) return ecf_->recuse(RecusaECF::NaoExecutado);
        return s;
    });
}
int ConvECFSimulada::ECF_MarcaModeloTipoImpressoraMFD(QByteArray& marca, QByteArray& modelo, QByteArray& tipo) {
    return leituras("MarcaModeloTipoImpressoraMFD", [&](const auto& escreva) {
        escreva(marca, QStringLiteral("SWEDA"));
        escreva(modelo, QStringLiteral("IF ST100"));
        escreva(tipo, QStringLiteral("ECF-IF"));
    });
}
int ConvECFSimulada::ECF_CNPJMFD(QByteArray& cnpj) {
    return leitura("CNPJMFD", cnpj, [&] { return FormateCPFCNPJ(ecf_->dados().CNPJ); });
}
int ConvECFSimulada::ECF_DataHoraGravacaoUsuarioSWBasicoMFAdicional(QByteArray& usuario, QByteArray& softwareBasico,
                                                                     QByteArray& adicional) {
    return leituras("DataHoraGravacaoUsuarioSWBasicoMFAdicional", [&](const auto& escreva) {
        escreva(usuario, ecf_->dados().DataHoraUsuario);
        escreva(softwareBasico, ecf_->dados().DataHoraSoftwareBasico);
        escreva(adicional, QStringLiteral(" "));
    });
}
int ConvECFSimulada::ECF_NumeroSubstituicoesProprietario(QByteArray& numero) {
    return leitura("NumeroSubstituicoesProprietario", numero, [&] { return zerosConv(4, ecf_->dados().Substituicoes); });
}
int ConvECFSimulada::ECF_VersaoFirmwareMFD(QByteArray& versao) {
    return leitura("VersaoFirmwareMFD", versao, [&] { return ecf_->dados().Firmware; });
}
int ConvECFSimulada::ECF_ContadorCupomFiscalMFD(QByteArray& ccf) {
    return leitura("ContadorCupomFiscalMFD", ccf, [&] { return zerosConv(6, ecf_->dados().CCF); });
}
int ConvECFSimulada::ECF_NumeroOperacoesNaoFiscais(QByteArray& gnf) {
    return leitura("NumeroOperacoesNaoFiscais", gnf, [&] { return zerosConv(6, ecf_->dados().GNF); });
}
int ConvECFSimulada::ECF_ContadorComprovantesCreditoMFD(QByteArray& cdc) {
    return leitura("ContadorComprovantesCreditoMFD", cdc, [&] { return zerosConv(4, ecf_->dados().CDC); });
}
int ConvECFSimulada::ECF_ContadorRelatoriosGerenciaisMFD(QByteArray& grg) {
    return leitura("ContadorRelatoriosGerenciaisMFD", grg, [&] { return zerosConv(6, ecf_->dados().GRG); });
}

// --- Reports, vouchers and non-fiscal documents -------------------------------------------------

int ConvECFSimulada::ECF_AbreRelatorioGerencial() {
    return comando("AbreRelatorioGerencial", [&] { return ecf_->abreRelatorio(1); });
}
int ConvECFSimulada::ECF_AbreRelatorioGerencialMFD(const QString& indice) {
    return comando("AbreRelatorioGerencialMFD " + indice, [&] { return ecf_->abreRelatorio(indice.trimmed().toInt()); });
}
int ConvECFSimulada::ECF_RelatorioGerencial(const QString& texto) {
    return comando("RelatorioGerencial " + QString(texto).replace('\n', "<LF>"), [&] { return ecf_->imprimaRelatorio(texto); });
}
int ConvECFSimulada::ECF_FechaRelatorioGerencial() {
    return comando("FechaRelatorioGerencial", [&] { return ecf_->fechaRelatorio(); });
}
int ConvECFSimulada::ECF_AbreComprovanteNaoFiscalVinculado(const QString& forma, const QString& valor, const QString& coo) {
    return comando(QStringLiteral("AbreComprovanteNaoFiscalVinculado %1|%2|%3").arg(forma, valor, coo), [&] {
        Valor v;
        if (!valorConv(valor, v)) return ecf_->recuse(RecusaECF::TipoParametro);
        bool pago = false;
        for (const PagamentoECFSimulado& p : ecf_->dados().PagamentosUltimoCupom)
            pago = pago || (mesmoNomeConv(p.forma, forma) && p.valor == v);
        if (!pago) return ecf_->recuse(RecusaECF::FormaNaoProgramada);
        return ecf_->abreVinculado(forma, coo.trimmed().toInt());
    });
}
int ConvECFSimulada::ECF_UsaComprovanteNaoFiscalVinculado(const QString& texto) {
    return comando("UsaComprovanteNaoFiscalVinculado " + QString(texto).replace('\n', "<LF>"),
                   [&] { return ecf_->imprimaVinculado(texto); });
}
int ConvECFSimulada::ECF_FechaComprovanteNaoFiscalVinculado() {
    return comando("FechaComprovanteNaoFiscalVinculado", [&] { return ecf_->fechaVinculado(); });
}
int ConvECFSimulada::ECF_Suprimento(const QString& valor, const QString& forma) {
    return comando(QStringLiteral("Suprimento %1|%2").arg(valor, forma), [&] {
        Valor v;
        return valorConv(valor, v) ? ecf_->suprimento(v, forma) : ecf_->recuse(RecusaECF::TipoParametro);
    });
}
int ConvECFSimulada::ECF_Sangria(const QString& valor) {
    return comando("Sangria " + valor, [&] {
        Valor v;
        return valorConv(valor, v) ? ecf_->sangria(v) : ecf_->recuse(RecusaECF::TipoParametro);
    });
}
int ConvECFSimulada::ECF_AbreRecebimentoNaoFiscalMFD(const QString& a, const QString& b, const QString& c) {
    return comando(QStringLiteral("AbreRecebimentoNaoFiscalMFD %1|%2|%3").arg(a, b, c), [&] {
        if (ecf_->dados().Documento != DocumentoECF::Livre || recebimento_) return ecf_->recuse(RecusaECF::DocumentoAberto);
        recebimento_ = true;
        totalizador_ = 0;
        formaRecebimento_.clear();
        return ecf_->sucesso();
    });
}
int ConvECFSimulada::ECF_EfetuaRecebimentoNaoFiscalMFD(const QString& indice, const QString& valor) {
    return comando(QStringLiteral("EfetuaRecebimentoNaoFiscalMFD %1|%2").arg(indice, valor), [&] {
        Valor v;
        if (!recebimento_ || totalizador_ != 0) return ecf_->recuse(RecusaECF::NaoExecutado);
        if (!valorConv(valor, v) || indice.trimmed().toInt() < 3) return ecf_->recuse(RecusaECF::TipoParametro);
        totalizador_ = indice.trimmed().toInt() - 2;
        valorRecebimento_ = v;
        return ecf_->sucesso();
    });
}
int ConvECFSimulada::ECF_EfetuaFormaPagamentoDescricaoForma(const QString& forma, const QString& valor,
                                                            const QString& descricao) {
    return comando(QStringLiteral("EfetuaFormaPagamentoDescricaoForma %1|%2|%3").arg(forma, valor, descricao), [&] {
        Valor v;
        if (!recebimento_ || totalizador_ == 0) return ecf_->recuse(RecusaECF::NaoExecutado);
        if (!valorConv(valor, v) || v != valorRecebimento_) return ecf_->recuse(RecusaECF::TipoParametro);
        formaRecebimento_ = forma;
        return ecf_->sucesso();
    });
}
int ConvECFSimulada::ECF_FechaRecebimentoNaoFiscalMFD(const QString& mensagem) {
    return comando("FechaRecebimentoNaoFiscalMFD " + mensagem, [&] {
        if (!recebimento_ || formaRecebimento_.isEmpty()) return ecf_->recuse(RecusaECF::NaoExecutado);
        const StatusECF s = ecf_->recebimentoNaoFiscal(totalizador_, valorRecebimento_, formaRecebimento_);
        if (s.executado()) recebimento_ = false;
        return s;
    });
}
int ConvECFSimulada::ECF_CancelaRecebimentoNaoFiscalMFD(const QString& a, const QString& b, const QString& c) {
    return comando(QStringLiteral("CancelaRecebimentoNaoFiscalMFD %1|%2|%3").arg(a, b, c), [&] {
        if (!recebimento_) return ecf_->recuse(RecusaECF::CancelamentoNaoPermitido);
        recebimento_ = false;
        return ecf_->sucesso();
    });
}
int ConvECFSimulada::ECF_AcionaGaveta() {
    return comando("AcionaGaveta", [&] { return ecf_->acionaGaveta(); });
}
int ConvECFSimulada::ECF_ConfiguraCodigoBarrasMFD(int altura, int largura, int posicao, int fonte, int margem) {
    return comando(QStringLiteral("ConfiguraCodigoBarrasMFD %1|%2|%3|%4|%5").arg(altura).arg(largura).arg(posicao).arg(fonte).arg(margem),
                   [&] { return ecf_->sucesso(); });
}
int ConvECFSimulada::ECF_CodigoBarrasITFMFD(const QString& codigo) {
    return comando("CodigoBarrasITFMFD " + codigo, [&] { return ecf_->codigoBarras(codigo); });
}

// --- Fiscal files -------------------------------------------------------------------------------

int ConvECFSimulada::ECF_DownloadMFD(const QString& arquivo, const QString& tipo, const QString& inicial,
                                     const QString& final_, const QString& binario) {
    return comando(QStringLiteral("DownloadMFD %1|%2|%3|%4|%5").arg(arquivo, tipo, inicial, final_, binario), [&] {
        if (tipo != "1" && tipo != "2") return ecf_->recuse(RecusaECF::TipoParametro);
        QStringList linhas;
        const StatusECF s = ecf_->leiaMFD(tipo == "2", inicial, final_, linhas);
        if (!s.executado()) return s;
        QFile f(arquivo);
        const QByteArray bytes = Codec::paraWin1252(linhas.join("\r\n") + "\r\n");
        if (!f.open(QIODevice::WriteOnly) || f.write(binario == "1" ? qCompress(bytes) : bytes) < 0)
            return ecf_->recuse(RecusaECF::NaoExecutado);
        return s;
    });
}
int ConvECFSimulada::ECF_DownloadMF(const QString& arquivo) {
    return comando("DownloadMF " + arquivo, [&] {
        QStringList mf;
        const StatusECF s = ecf_->leiaMF(QDate(2000, 1, 1), ecf_->agora().date(), mf);
        if (!s.executado()) return s;
        QFile f(arquivo);
        if (!f.open(QIODevice::WriteOnly) || f.write(qCompress(Codec::paraWin1252(mf.join("\r\n")))) < 0)
            return ecf_->recuse(RecusaECF::NaoExecutado);
        return s;
    });
}

// --- The library in use -------------------------------------------------------------------------

namespace {

BibliotecaEmUso<BibliotecaConvECF, ConvECFSimulada>& convecf() {
    static BibliotecaEmUso<BibliotecaConvECF, ConvECFSimulada> b;
    return b;
}

}  // namespace

BibliotecaConvECF* bibliotecaConvECF() { return convecf().atual(); }

void instaleBibliotecaConvECF(BibliotecaConvECF* biblioteca) { convecf().instale(biblioteca); }

QString PastaRetornoConvECF() {
    QStringList ini;
    QString pasta;
    if (CarregueINI(encontreArquivo(frmMain().PastaPrograma, QStringLiteral("CONVERSOR.INI")), ini) ||
        CarregueINI(encontreArquivo(PastaSistemaECF(), QStringLiteral("CONVERSOR.INI")), ini))
        pasta = LeiaINIOriginal(QStringLiteral("Sistema"), QStringLiteral("Path"), ini).trimmed();
    return comBarra(pasta.isEmpty() ? frmMain().PastaDados : pasta);
}
