#include "printers/simulador/elgin_simulada.h"

#include "common/arquivo_texto.h"
#include "common/caminhos.h"
#include "common/codec.h"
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

namespace elginsimulada {

QString zerosElgin(int largura, int64_t n) { return IntToStrZeros(largura, n < 0 ? -n : n); }

// Printer errors as the library numbers them, with their texts.
std::pair<int, QString> erroElgin(const StatusECF& s) {
    switch (s.recusa) {
    case RecusaECF::Nenhuma: return {0, QStringLiteral("Sem erro")};
    case RecusaECF::AliquotaNaoProgramada: return {5, QStringLiteral("Aliquota nao programada")};
    case RecusaECF::FormaNaoProgramada: return {9, QStringLiteral("Forma de pagamento nao programada")};
    case RecusaECF::TipoParametro: return {2, QStringLiteral("Parametro invalido")};
    case RecusaECF::DocumentoAberto: return {3, QStringLiteral("Documento aberto")};
    case RecusaECF::CancelamentoNaoPermitido: return {7, QStringLiteral("Cancelamento nao permitido")};
    case RecusaECF::FimPapel: return {8, QStringLiteral("Fim de papel")};
    default: return {1, QStringLiteral("Comando nao executado")};
    }
}

}  // namespace elginsimulada

using namespace elginsimulada;

ElginSimulada::ElginSimulada(const QString& pasta) : BibliotecaFISimulada(pasta, "Elgin", QStringLiteral("Elgin_"), QString()) {}

bool ElginSimulada::impr(const QStringList& linhas) const {
    // A library that answers success and leaves the file as it was.
    if (semArquivoNovo()) return true;
    QFile f(caminho(frmMain().PastaPrograma, "impr.txt"));
    if (!f.open(QIODevice::WriteOnly)) return false;
    return f.write(Codec::paraWin1252(linhas.join('\n') + '\n')) >= 0;
}

int ElginSimulada::Elgin_AbrePortaSerial() {
    return comando("AbrePortaSerial", [&] { return ecf_->sucesso(); });
}
int ElginSimulada::Elgin_FechaPortaSerial() { return 1; }
int ElginSimulada::Elgin_RetornoImpressora(int& erro, QByteArray& texto) {
    erro = 0;
    if (!conectada()) return 0;
    const auto [codigo, t] = erroElgin(ultimo_);
    erro = codigo;
    escrevaFI(texto, Codec::paraWin1252(t));
    return 1;
}
int ElginSimulada::Elgin_ProgramaHorarioVerao() {
    return programaHorarioVerao();
}
int ElginSimulada::Elgin_ProgramaArredondamento() {
    return programaArredondamento();
}
int ElginSimulada::Elgin_ProgramaTruncamento() {
    return programaTruncamento();
}
int ElginSimulada::Elgin_NomeiaRelatorioGerencialMFD(const QString& indice, const QString& nome) {
    return comando(QStringLiteral("NomeiaRelatorioGerencialMFD %1|%2").arg(indice, nome),
                   [&] { return ecf_->nomeiaRelatorio(indice.trimmed().toInt() + 1, nome); });
}
int ElginSimulada::Elgin_VerificaIndiceAliquotasIss(QByteArray& indices) {
    return leitura("VerificaIndiceAliquotasIss", indices, [&] {
        QStringList t;
        const auto& a = ecf_->dados().Aliquotas;
        for (int i = 0; i < a.size(); ++i)
            if (a[i].iss) t << zerosElgin(2, i);
        return t.join(',');
    });
}
int ElginSimulada::Elgin_RetornoAliquotas(QByteArray& aliquotas) {
    return leitura("RetornoAliquotas", aliquotas, [&] {
        QStringList t;
        for (const AliquotaECFSimulada& a : ecf_->dados().Aliquotas) t << centavosFI(a.taxa, 4);
        return t.join(',');
    });
}
int ElginSimulada::Elgin_ProgramaAliquota(const QString& aliquota, int iss) {
    return programaAliquota(aliquota, iss);
}
int ElginSimulada::Elgin_ProgramaFormaPagamentoMFD(const QString& forma, const QString& vinculado) {
    return comando(QStringLiteral("ProgramaFormaPagamentoMFD %1|%2").arg(forma, vinculado),
                   [&] { return ecf_->programaFormaPagamento(forma); });
}
int ElginSimulada::Elgin_VerificaFormasPagamento(QByteArray& formas) {
    return leitura("VerificaFormasPagamento", formas, [&] {
        QStringList t;
        for (const TotalizadorECFSimulado& f : ecf_->dados().FormasPagamento)
            t << f.nome.leftJustified(16, ' ', true) + centavosFI(f.totalDia, 20);
        return t.join(',');
    });
}
int ElginSimulada::Elgin_LeNomeRelatorioGerencial(const QString& indice, QByteArray& nome) {
    return leitura("LeNomeRelatorioGerencial " + indice, nome, [&] {
        const int i = indice.trimmed().toInt();
        const auto& r = ecf_->dados().Relatorios;
        return i >= 0 && i < r.size() ? r[i].nome : QString();
    });
}
int ElginSimulada::Elgin_VerificaRecebimentoNaoFiscalMFD(QByteArray& totalizadores) {
    return leitura("VerificaRecebimentoNaoFiscalMFD", totalizadores, [&] {
        QStringList t;
        for (const TotalizadorECFSimulado& n : ecf_->dados().NaoFiscais)
            t << n.nome.leftJustified(19, ' ', true) + centavosFI(n.totalDia, 14);
        t << QString(14, '0');
        return t.join(',');
    });
}
int ElginSimulada::Elgin_NomeiaTotalizadorNaoSujeitoIcms(int indice, const QString& nome) {
    return comando(QStringLiteral("NomeiaTotalizadorNaoSujeitoIcms %1|%2").arg(indice).arg(nome),
                   [&] { return ecf_->nomeiaTotalizadorNaoFiscal(indice + 1, nome); });
}

// --- Coupon -------------------------------------------------------------------------------------

int ElginSimulada::Elgin_AbreCupom(const QString& documento) {
    return comando("AbreCupom " + documento, [&] {
        consumidor_.clear();
        return ecf_->abreCupom(documento, {}, {});
    });
}
int ElginSimulada::Elgin_IdentificaConsumidor(const QString& documento, const QString& nome, const QString& endereco) {
    return comando(QStringLiteral("IdentificaConsumidor %1|%2|%3").arg(documento, nome, endereco), [&] {
        if (ecf_->dados().Documento != DocumentoECF::Cupom) return ecf_->recuse(RecusaECF::NaoExecutado);
        consumidor_ = documento + '|' + nome + '|' + endereco;
        return ecf_->sucesso();
    });
}
int ElginSimulada::Elgin_VendeItemDepartamento(const QString& codigo, const QString& descricao, const QString& aliquota,
                                               const QString& preco, const QString& quantidade, const QString& acrescimo,
                                               const QString& desconto, const QString& departamento,
                                               const QString& unidade) {
    const QString d = QStringLiteral("VendeItemDepartamento %1|%2|%3|%4|%5|%6|%7|%8|%9")
                          .arg(codigo, descricao, aliquota, preco, quantidade, acrescimo, desconto, departamento, unidade);
    return comando(d, [&] {
        ItemECFSimulado i;
        i.codigo = codigo.trimmed();
        i.descricao = descricao.trimmed();
        i.unidade = unidade;
        if (!valorFI(quantidade, i.quantidade) || !valorFI(preco, i.preco) || !valorFI(desconto, i.desconto) ||
            !valorFI(acrescimo, i.acrescimo))
            return ecf_->recuse(RecusaECF::TipoParametro);
        // The fixed totalizers by their codes; a rate by its two-digit index from 00.
        const QString a = aliquota.trimmed();
        if (a == "-2") i.aliquota = "FF";
        else if (a == "-3") i.aliquota = "II";
        else if (a == "-4") i.aliquota = "NN";
        else {
            bool ok = false;
            const int indice = a.toInt(&ok);
            if (!ok || a.size() != 2 || indice < 0 || indice >= ecf_->dados().Aliquotas.size())
                return ecf_->recuse(RecusaECF::AliquotaNaoProgramada);
            i.aliquota = zerosElgin(2, indice + 1);
        }
        return ecf_->vendaItem(i, false);
    });
}
int ElginSimulada::Elgin_CancelaItemAnterior() {
    return cancelaItemAnterior();
}
int ElginSimulada::Elgin_CancelaItemGenerico(const QString& item) {
    return cancelaItemGenerico(item);
}
int ElginSimulada::Elgin_CancelaCupom() {
    return cancelaCupom();
}
int ElginSimulada::Elgin_SubTotal(QByteArray& subtotal) {
    return subTotal(subtotal);
}
int ElginSimulada::Elgin_NumeroCupom(QByteArray& coo) {
    return numeroCupom(coo);
}
int ElginSimulada::Elgin_IniciaFechamentoCupom(const QString& tipo, const QString& modo, const QString& valor) {
    return iniciaFechamentoCupom(tipo, modo, valor);
}
int ElginSimulada::Elgin_EfetuaFormaPagamento(const QString& forma, const QString& valor) {
    return comando(QStringLiteral("EfetuaFormaPagamento %1|%2").arg(forma, valor), [&] {
        Valor v;
        if (!valorFI(valor, v)) return ecf_->recuse(RecusaECF::TipoParametro);
        if (ecf_->dados().Documento == DocumentoECF::Cupom) {
            const StatusECF s = ecf_->iniciaFechamento(Valor());
            if (!s.executado()) return s;
        }
        return ecf_->efetuaPagamento(forma, v);
    });
}
int ElginSimulada::Elgin_TerminaFechamentoCupom(const QString& mensagem) {
    return comando("TerminaFechamentoCupom " + mensagem, [&] { return ecf_->terminaFechamento(mensagem); });
}
int ElginSimulada::Elgin_FechaCupomResumido(const QString& forma, const QString& mensagem) {
    return comando(QStringLiteral("FechaCupomResumido %1|%2").arg(forma, QString(mensagem).replace('\n', "<LF>")),
                   [&] { return ecf_->fechaCupom(forma, Valor(), Valor(), mensagem); });
}
int ElginSimulada::Elgin_FlagsFiscaisStr(QByteArray& flags) {
    return leitura("FlagsFiscaisStr", flags, [&] {
        const DocumentoECF d = ecf_->dados().Documento;
        return QString::number(d == DocumentoECF::Cupom || d == DocumentoECF::Pagamento ? 1 : 0);
    });
}

// --- Day and readings ---------------------------------------------------------------------------

int ElginSimulada::Elgin_ReducaoZ(const QString& data, const QString& hora) {
    return reducaoZ(data, hora);
}
int ElginSimulada::Elgin_LeituraX() {
    return leituraX();
}
int ElginSimulada::Elgin_LeituraXSerial() {
    return comando("LeituraXSerial", [&] {
        QStringList linhas;
        const StatusECF s = ecf_->leituraX(&linhas);
        if (s.executado() && !impr(linhas)) return ecf_->recuse(RecusaECF::NaoExecutado);
        return s;
    });
}
int ElginSimulada::Elgin_AberturaDoDia(const QString& valor, const QString& forma) {
    return comando(QStringLiteral("AberturaDoDia %1|%2").arg(valor, forma), [&] { return ecf_->sucesso(); });
}
int ElginSimulada::Elgin_NumeroSerie(QByteArray& serie) {
    return leitura("NumeroSerie", serie, [&] { return ecf_->dados().NumeroSerie; });
}
int ElginSimulada::Elgin_DataHoraImpressora(QByteArray& data, QByteArray& hora) {
    return dataHoraImpressora(data, hora);
}
int ElginSimulada::Elgin_DataMovimentoUltimaReducaoMFD(QByteArray& data) {
    return leitura("DataMovimentoUltimaReducaoMFD", data, [&] {
        const QDate d = ecf_->dados().DataUltimaReducao;
        return d.isValid() ? d.toString("ddMMyy") : QStringLiteral("000000");
    });
}
int ElginSimulada::Elgin_DataMovimento(QByteArray& data) {
    return leitura("DataMovimento", data, [&] {
        const QDate d = ecf_->dados().DataMovimento;
        return d.isValid() ? d.toString("ddMMyy") : QStringLiteral("000000");
    });
}
int ElginSimulada::Elgin_NumeroCaixa(QByteArray& caixa) {
    return leitura("NumeroCaixa", caixa, [&] { return zerosElgin(4, ecf_->dados().NumeroCaixa); });
}
int ElginSimulada::Elgin_NumeroReducoes(QByteArray& reducoes) {
    return leitura("NumeroReducoes", reducoes, [&] { return zerosElgin(4, ecf_->dados().CRZ); });
}
int ElginSimulada::Elgin_GrandeTotal(QByteArray& total) {
    return grandeTotal(total);
}
int ElginSimulada::Elgin_DadosUltimaReducao(QByteArray& dados) {
    return leitura("DadosUltimaReducao", dados, [&] { return CamposUltimaReducaoSimulada(ecf_->dados().UltimaReducao).join(','); });
}
int ElginSimulada::Elgin_DadosUltimaReducaoMFD(QByteArray& dados) {
    return leitura("DadosUltimaReducaoMFD", dados, [&] {
        const EstadoECFSimulado& e = ecf_->dados();
        return QStringList{e.UltimaReducao.value(0, "00"), zerosElgin(6, e.CRZ), zerosElgin(4, e.CRO)}.join(',');
    });
}
int ElginSimulada::Elgin_LeituraMemoriaFiscalData(const QString& inicial, const QString& final_, const QString& tipo) {
    return comando(QStringLiteral("LeituraMemoriaFiscalData %1|%2|%3").arg(inicial, final_, tipo), [&] {
        FaixaMemoriaFiscal f;
        f.dataInicial = QDate::fromString(inicial, "dd/MM/yy").addYears(100);
        f.dataFinal = QDate::fromString(final_, "dd/MM/yy").addYears(100);
        return ecf_->leituraMemoriaFiscal(f, tipo.toLower() != "s");
    });
}
int ElginSimulada::Elgin_LeituraMemoriaFiscalReducao(const QString& inicial, const QString& final_, const QString& tipo) {
    return leituraMemoriaFiscalReducao(QStringLiteral("%1|%2|%3").arg(inicial, final_, tipo), inicial, final_, tipo.toLower() != "s");
}
int ElginSimulada::Elgin_LeituraMemoriaFiscalSerialData(const QString& inicial, const QString& final_, const QString& tipo) {
    return comando(QStringLiteral("LeituraMemoriaFiscalSerialData %1|%2|%3").arg(inicial, final_, tipo), [&] {
        FaixaMemoriaFiscal f;
        f.dataInicial = QDate::fromString(inicial, "dd/MM/yyyy");
        f.dataFinal = QDate::fromString(final_, "dd/MM/yyyy");
        QStringList linhas;
        const StatusECF s = ecf_->leituraMemoriaFiscal(f, tipo.toLower() != "s", &linhas);
        if (s.executado() && !impr(linhas)) return ecf_->recuse(RecusaECF::NaoExecutado);
        return s;
    });
}
int ElginSimulada::Elgin_LeituraMemoriaFiscalSerialReducao(const QString& inicial, const QString& final_,
                                                           const QString& tipo) {
    return comando(QStringLiteral("LeituraMemoriaFiscalSerialReducao %1|%2|%3").arg(inicial, final_, tipo), [&] {
        FaixaMemoriaFiscal f;
        f.porData = false;
        f.inicial = inicial.trimmed().toInt();
        f.final_ = final_.trimmed().toInt();
        QStringList linhas;
        const StatusECF s = ecf_->leituraMemoriaFiscal(f, tipo.toLower() != "s", &linhas);
        if (s.executado() && !impr(linhas)) return ecf_->recuse(RecusaECF::NaoExecutado);
        return s;
    });
}
int ElginSimulada::Elgin_VersaoFirmware(QByteArray& versao) {
    return leitura("VersaoFirmware", versao, [&] { return ecf_->dados().Firmware; });
}
int ElginSimulada::Elgin_MarcaModeloTipoImpressoraMFD(QByteArray& marca, QByteArray& modelo, QByteArray& tipo) {
    return leituras("MarcaModeloTipoImpressoraMFD", [&](const auto& escreva) {
        escreva(marca, QStringLiteral("ELGIN"));
        escreva(modelo, QStringLiteral("FIT LOGGER"));
        escreva(tipo, QStringLiteral("ECF-IF"));
    });
}
int ElginSimulada::Elgin_DataHoraSoftwareBasico(QByteArray& data, QByteArray& hora) {
    return leituras("DataHoraSoftwareBasico", [&](const auto& escreva) {
        const QString d = ReturnSoDigitos(ecf_->dados().DataHoraSoftwareBasico);
        escreva(data, d.left(4) + d.mid(6, 2));
        escreva(hora, d.mid(8, 6));
    });
}
int ElginSimulada::Elgin_CNPJMFD(QByteArray& cnpj) {
    return leitura("CNPJMFD", cnpj, [&] { return FormateCPFCNPJ(ecf_->dados().CNPJ); });
}

// --- Reports, vouchers and non-fiscal documents -------------------------------------------------

int ElginSimulada::Elgin_AbreRelatorioGerencial(const QString& indice) {
    return comando("AbreRelatorioGerencial " + indice, [&] { return ecf_->abreRelatorio(1); });
}
int ElginSimulada::Elgin_AbreRelatorioGerencialMFD(const QString& indice) {
    return comando("AbreRelatorioGerencialMFD " + indice, [&] { return ecf_->abreRelatorio(indice.trimmed().toInt() + 1); });
}
int ElginSimulada::Elgin_RelatorioGerencial(const QString& texto) {
    return comando("RelatorioGerencial " + QString(texto).replace('\n', "<LF>"), [&] { return ecf_->imprimaRelatorio(texto); });
}
int ElginSimulada::Elgin_FechaRelatorioGerencial() {
    return fechaRelatorioGerencial();
}
int ElginSimulada::Elgin_AbreComprovanteNaoFiscalVinculado(const QString& forma, const QString& valor, const QString& coo) {
    return abreComprovanteNaoFiscalVinculado(forma, valor, coo);
}
int ElginSimulada::Elgin_UsaComprovanteNaoFiscalVinculado(const QString& texto) {
    return comando("UsaComprovanteNaoFiscalVinculado " + QString(texto).replace('\n', "<LF>"),
                   [&] { return ecf_->imprimaVinculado(texto); });
}
int ElginSimulada::Elgin_FechaComprovanteNaoFiscalVinculado() {
    return fechaComprovanteNaoFiscalVinculado();
}
int ElginSimulada::Wind_AcionaGuilhotina(int modo) {
    return comando(QStringLiteral("AcionaGuilhotina %1").arg(modo), [&] { return ecf_->corte(); });
}
int ElginSimulada::Elgin_Sangria(const QString& valor) {
    return sangria(valor);
}
int ElginSimulada::Elgin_Suprimento(const QString& valor, const QString& forma) {
    return suprimento(valor, forma);
}
int ElginSimulada::Elgin_RecebimentoNaoFiscal(const QString& indice, const QString& valor, const QString& forma) {
    return comando(QStringLiteral("RecebimentoNaoFiscal %1|%2|%3").arg(indice, valor, forma), [&] {
        Valor v;
        if (!valorFI(valor, v)) return ecf_->recuse(RecusaECF::TipoParametro);
        return ecf_->recebimentoNaoFiscal(indice.trimmed().toInt() + 1, v, forma);
    });
}
int ElginSimulada::Elgin_AcionaGaveta() {
    return acionaGaveta();
}
int ElginSimulada::Elgin_ConfiguraCodigoBarrasMFD(int altura, int largura, int posicao, int fonte, int margem) {
    return comando(QStringLiteral("ConfiguraCodigoBarrasMFD %1|%2|%3|%4|%5").arg(altura).arg(largura).arg(posicao).arg(fonte).arg(margem),
                   [&] { return ecf_->sucesso(); });
}
int ElginSimulada::Elgin_CodigoBarrasCODE39MFD(const QString& codigo) {
    return comando("CodigoBarrasCODE39MFD " + codigo, [&] { return ecf_->codigoBarras(codigo); });
}

// --- Fiscal files -------------------------------------------------------------------------------

int ElginSimulada::Elgin_DownloadMFD(const QString& arquivo, const QString& tipo, const QString& inicial,
                                     const QString& final_, const QString& usuario) {
    return comando(QStringLiteral("DownloadMFD %1|%2|%3|%4|%5").arg(arquivo, tipo, inicial, final_, usuario), [&] {
        if (tipo != "1" && tipo != "2") return ecf_->recuse(RecusaECF::TipoParametro);
        QStringList linhas;
        const StatusECF s = ecf_->leiaMFD(tipo == "2", inicial, final_, linhas);
        if (!s.executado()) return s;
        QFile f(arquivo);
        if (!f.open(QIODevice::WriteOnly) || f.write(qCompress(Codec::paraWin1252(linhas.join("\r\n") + "\r\n"))) < 0)
            return ecf_->recuse(RecusaECF::NaoExecutado);
        return s;
    });
}
int ElginSimulada::Elgin_FormatoDadosMFD(const QString& origem, const QString& destino, const QString& formato,
                                         const QString& tipo, const QString& inicial, const QString& final_,
                                         const QString& usuario) {
    return comando(QStringLiteral("FormatoDadosMFD %1|%2|%3|%4|%5|%6|%7").arg(origem, destino, formato, tipo, inicial, final_, usuario),
                   [&] {
                       QFile o(origem);
                       if (!o.open(QIODevice::ReadOnly)) return ecf_->recuse(RecusaECF::NaoExecutado);
                       const QByteArray texto = qUncompress(o.readAll());
                       QFile d(destino);
                       if (texto.isEmpty() || !d.open(QIODevice::WriteOnly) || d.write(texto) < 0)
                           return ecf_->recuse(RecusaECF::NaoExecutado);
                       return ecf_->sucesso();
                   });
}
int ElginSimulada::Elgin_LeMemoriasBinario(const QString& arquivo, const QString& serie, int opcao) {
    linhasMemoria_ = 0;
    return comando(QStringLiteral("LeMemoriasBinario %1|%2|%3").arg(arquivo, serie).arg(opcao), [&] {
        if (serie.trimmed() != ecf_->dados().NumeroSerie) return ecf_->recuse(RecusaECF::TipoParametro);
        // Told to lose its data: the download is taken and no file comes of it.
        if (ecf_->falhas().semDados) return ecf_->sucesso();
        linhasMemoria_ = GraveMemoriasSimuladas(*ecf_, arquivo);
        return linhasMemoria_ > 0 ? ecf_->sucesso() : ecf_->recuse(RecusaECF::NaoExecutado);
    });
}
int ElginSimulada::Elgin_LeStatusGeraBinario(int& status, int& fim, int& total, int& feito, QString& mensagem) {
    if (ecf_->falhas().excecao) throw std::runtime_error("Elgin: falha da biblioteca");
    status = linhasMemoria_ > 0 ? 0 : 256;
    fim = 1;
    total = feito = linhasMemoria_;
    mensagem = linhasMemoria_ > 0 ? QStringLiteral("Leitura das memorias concluida") : QStringLiteral("Erro na leitura");
    return 1;
}
int ElginSimulada::Elgin_GeraArquivoATO17Binario(const QString& memoria, const QString& destino, const QString& inicial,
                                                 const QString& final_, char tipo, const QString& usuario,
                                                 const QString& formato) {
    return comando(QStringLiteral("GeraArquivoATO17Binario %1|%2|%3|%4|%5|%6|%7")
                       .arg(memoria, destino, inicial, final_)
                       .arg(QChar(tipo))
                       .arg(usuario, formato),
                   [&] {
                       return GereArquivoAto17Simulado(memoria, destino, inicial, final_) == 1 &&
                                              ecf_->deixeArquivoLeitura(destino)
                                  ? ecf_->sucesso()
                                  : ecf_->recuse(RecusaECF::NaoExecutado);
                   });
}

// --- The library in use -------------------------------------------------------------------------

namespace {

BibliotecaEmUso<BibliotecaElgin, ElginSimulada>& elgin() {
    static BibliotecaEmUso<BibliotecaElgin, ElginSimulada> b;
    return b;
}

}  // namespace

BibliotecaElgin* bibliotecaElgin() { return elgin().atual(); }

void instaleBibliotecaElgin(BibliotecaElgin* biblioteca) { elgin().instale(biblioteca); }
