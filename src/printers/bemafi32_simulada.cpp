#include "printers/bemafi32_simulada.h"

#include "common/arquivo_texto.h"
#include "common/caminhos.h"
#include "common/codec.h"
#include "common/documentos.h"
#include "common/estado.h"
#include "common/texto.h"
#include "common/valores.h"
#include "printers/configuracao_ecf.h"

#include <QFile>
#include <QThread>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>

namespace {

PassoComandoECFSimulado& passoComando() {
    static PassoComandoECFSimulado p;
    return p;
}

// Writes the answer into the caller's buffer, never past its size; the rest stays blank.
void escreva(QByteArray& buffer, const QString& texto) {
    const QByteArray b = Codec::paraWin1252(texto);
    std::memcpy(buffer.data(), b.constData(), size_t(qMin(buffer.size(), b.size())));
}

QString centavos(Valor v, int largura) {
    const int64_t c = v.bruto() / 100;
    return IntToStrZeros(largura, c < 0 ? -c : c);
}

int codigoDaRecusa(const StatusECF& s) {
    switch (s.recusa) {
    case RecusaECF::Nenhuma: return 1;
    case RecusaECF::AliquotaNaoProgramada: return -3;
    case RecusaECF::FormaNaoProgramada: return -24;
    case RecusaECF::TotalizadorNaoProgramado: return -25;
    default: return 1;  // the status bytes tell the cause
    }
}

}  // namespace

BemaFI32Simulada::BemaFI32Simulada(const QString& pasta) : ecf_(std::make_unique<ECFSimulado>(pasta)) {
    trava_ = ::open(QFile::encodeName(caminho(ecf_->pasta(), "SIMULADOR.LCK")).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
}

BemaFI32Simulada::~BemaFI32Simulada() {
    if (trava_ >= 0) ::close(trava_);
}

bool BemaFI32Simulada::conectada() {
    if (!conectada_ && trava_ >= 0 && ::flock(trava_, LOCK_EX | LOCK_NB) == 0) {
        conectada_ = true;
        // What another till did meanwhile is the printer's state now.
        ecf_ = std::make_unique<ECFSimulado>(ecf_->pasta());
    }
    return conectada_;
}

void instalePassoComandoECFSimulado(PassoComandoECFSimulado passo) { passoComando() = std::move(passo); }

int BemaFI32Simulada::comando(const QString& descricao, const std::function<StatusECF()>& acao) {
    if (!conectada()) return -6;
    // The command's name only for the seam, when one is installed.
    QString nome;
    if (passoComando()) {
        nome = descricao.section(' ', 0, 0);
        passoComando()(false, nome);
    }
    const ECFSimulado::Comando emCurso(*ecf_);
    const FalhaComandoECF f = ecf_->receba(descricao);
    if (ecf_->falhas().excecao) {
        ecf_->despejeJornal();
        throw std::runtime_error("BemaFI32: falha da biblioteca");
    }
    if (ecf_->atrasoResposta() > 0) {
        ecf_->despejeJornal();
        QThread::msleep(ulong(ecf_->atrasoResposta()));
    }
    switch (f) {
    case FalhaComandoECF::SemResposta: return 0;
    case FalhaComandoECF::NAK: ultimo_ = ecf_->recuse(RecusaECF::NaoExecutado); return 1;
    case FalhaComandoECF::Erro: ultimo_ = ecf_->recuse(RecusaECF::NaoExecutado); return -27;
    case FalhaComandoECF::Nenhuma: break;
    }
    ultimo_ = acao();
    if (passoComando()) {
        ecf_->despejeJornal();
        if (nome.isNull()) nome = descricao.section(' ', 0, 0);
        passoComando()(true, nome);
    }
    return codigoDaRecusa(ultimo_);
}

bool BemaFI32Simulada::salveArquivo(const QString& arquivo, const QStringList& linhas) {
    ecf_->despejeJornal();
    return SaveFileFromStringList(arquivo, linhas);
}

int BemaFI32Simulada::leitura(const QString& descricao, const std::function<void()>& preencha) {
    return comando(descricao, [&] {
        preencha();
        return ecf_->sucesso();
    });
}

int BemaFI32Simulada::status(int& ack, int& st1, int& st2, int& st3, bool doEstado) {
    if (ecf_->falhas().excecao) throw std::runtime_error("BemaFI32: falha da biblioteca");
    ack = st1 = st2 = st3 = 0;
    if (!conectada()) return -6;
    ecf_->jornal("ST", doEstado ? "VerificaEstadoImpressora" : "RetornoImpressora");
    if (ecf_->falhas().semResposta) return 0;
    if (ecf_->consumaNAK()) {
        ack = 21;
        return 1;
    }
    const StatusECF s = doEstado ? ecf_->estadoAtual() : ultimo_;
    ack = 6;
    st1 = s.st1;
    st2 = s.st2;
    st3 = s.st3;
    return 1;
}

int BemaFI32Simulada::AbrePortaSerial() {
    if (ecf_->falhas().excecao) throw std::runtime_error("BemaFI32: falha da biblioteca");
    return 1;
}
int BemaFI32Simulada::FechaPortaSerial() { return 1; }

int BemaFI32Simulada::VersaoDll(QByteArray& versao) {
    escreva(versao, "7.0.0.0");
    return 1;
}

int BemaFI32Simulada::ProgramaIdAplicativoMFD(const QString& id) {
    return comando("ProgramaIdAplicativoMFD " + id, [&] { return ecf_->programaIdAplicativo(id); });
}

int BemaFI32Simulada::RetornoImpressora(int& ack, int& st1, int& st2) {
    int st3 = 0;
    return status(ack, st1, st2, st3, false);
}
int BemaFI32Simulada::RetornoImpressoraMFD(int& ack, int& st1, int& st2, int& st3) {
    return status(ack, st1, st2, st3, false);
}
int BemaFI32Simulada::VerificaEstadoImpressora(int& ack, int& st1, int& st2) {
    int st3 = 0;
    return status(ack, st1, st2, st3, true);
}
int BemaFI32Simulada::ResetaImpressora() {
    return comando("ResetaImpressora", [&] { return ecf_->reseta(); });
}

// --- Coupon -------------------------------------------------------------------------------------

int BemaFI32Simulada::AbreCupomMFD(const QString& cpf, const QString& nome, const QString& endereco) {
    return comando(QStringLiteral("AbreCupomMFD %1|%2|%3").arg(cpf, nome, endereco),
                   [&] { return ecf_->abreCupom(cpf, nome, endereco); });
}
int BemaFI32Simulada::AbreCupom(const QString& cpf) {
    return comando("AbreCupom " + cpf, [&] { return ecf_->abreCupom(cpf, {}, {}); });
}

int BemaFI32Simulada::VendeItemDepartamento(const QString& codigo, const QString& descricao,
                                            const QString& aliquota, const QString& preco,
                                            const QString& quantidade, const QString& acrescimo,
                                            const QString& desconto, const QString& departamento,
                                            const QString& unidade) {
    const QString d = QStringLiteral("VendeItemDepartamento %1|%2|%3|%4|%5|%6|%7|%8|%9")
                          .arg(codigo, descricao, aliquota, preco, quantidade, acrescimo, desconto, departamento,
                               unidade);
    return comando(d, [&] {
        bool okPreco = false, okQtd = false, okAcr = false, okDesc = false;
        ItemECFSimulado i;
        i.codigo = codigo.trimmed();
        i.descricao = descricao.trimmed();
        i.aliquota = aliquota;
        i.unidade = unidade;
        i.preco = TextoToValor3Dec(preco, &okPreco);
        i.quantidade = TextoToValor3Dec(quantidade, &okQtd);
        i.acrescimo = TextoToValor(acrescimo, &okAcr);
        i.desconto = TextoToValor(desconto, &okDesc);
        if (!okPreco || !okQtd || !okAcr || !okDesc) return ecf_->recuse(RecusaECF::TipoParametro);
        return ecf_->vendaItem(i, false);
    });
}

int BemaFI32Simulada::CancelaItemAnterior() {
    return comando("CancelaItemAnterior", [&] { return ecf_->cancelaItemAnterior(); });
}
int BemaFI32Simulada::CancelaItemGenerico(const QString& item) {
    return comando("CancelaItemGenerico " + item, [&] {
        bool ok = false;
        const int n = item.trimmed().toInt(&ok);
        return ok ? ecf_->cancelaItem(n) : ecf_->recuse(RecusaECF::TipoParametro);
    });
}
int BemaFI32Simulada::CancelaCupom() {
    return comando("CancelaCupom", [&] { return ecf_->cancelaCupom(); });
}
int BemaFI32Simulada::SubTotal(QByteArray& subtotal) {
    return leitura("SubTotal", [&] { escreva(subtotal, centavos(ecf_->subtotal(), 14)); });
}

int BemaFI32Simulada::IniciaFechamentoCupomMFD(const QString& tipo, const QString& modo, const QString& acrescimo,
                                               const QString& desconto) {
    return comando(QStringLiteral("IniciaFechamentoCupomMFD %1|%2|%3|%4").arg(tipo, modo, acrescimo, desconto),
                   [&] { return ecf_->iniciaFechamento(TextoToValor(acrescimo) - TextoToValor(desconto)); });
}
int BemaFI32Simulada::IniciaFechamentoCupom(const QString& tipo, const QString& modo, const QString& valor) {
    return comando(QStringLiteral("IniciaFechamentoCupom %1|%2|%3").arg(tipo, modo, valor), [&] {
        const Valor v = TextoToValor(valor);
        return ecf_->iniciaFechamento(tipo.toUpper() == "A" ? v : -v);
    });
}
int BemaFI32Simulada::EfetuaFormaPagamento(const QString& forma, const QString& valor) {
    return comando(QStringLiteral("EfetuaFormaPagamento %1|%2").arg(forma, valor),
                   [&] { return ecf_->efetuaPagamento(forma, TextoToValor(valor)); });
}
int BemaFI32Simulada::TerminaFechamentoCupom(const QString& mensagem) {
    return comando("TerminaFechamentoCupom " + mensagem, [&] { return ecf_->terminaFechamento(mensagem); });
}
int BemaFI32Simulada::FechaCupom(const QString& forma, const QString& tipo, const QString& modo,
                                 const QString& ajuste, const QString& pago, const QString& mensagem) {
    return comando(QStringLiteral("FechaCupom %1|%2|%3|%4|%5|%6").arg(forma, tipo, modo, ajuste, pago, mensagem), [&] {
        const Valor v = TextoToValor(ajuste);
        return ecf_->fechaCupom(forma, tipo.toUpper() == "A" ? v : -v, TextoToValor(pago), mensagem);
    });
}
int BemaFI32Simulada::AcrescimoDescontoItemMFD(const QString& item, const QString& tipo, const QString& modo,
                                               const QString& valor) {
    return comando(QStringLiteral("AcrescimoDescontoItemMFD %1|%2|%3|%4").arg(item, tipo, modo, valor), [&] {
        if (tipo != "D" || modo != "$") return ecf_->recuse(RecusaECF::TipoParametro);
        return ecf_->descontoItem(item.trimmed().toInt(), TextoToValor(valor));
    });
}
int BemaFI32Simulada::NumeroCupom(QByteArray& coo) {
    return leitura("NumeroCupom", [&] { escreva(coo, IntToStrZeros(6, ecf_->dados().COO)); });
}

// --- Programming --------------------------------------------------------------------------------

int BemaFI32Simulada::ProgramaHorarioVerao() {
    return comando("ProgramaHorarioVerao", [&] { return ecf_->programaHorarioVerao(); });
}
int BemaFI32Simulada::ProgramaTruncamento() {
    return comando("ProgramaTruncamento", [&] { return ecf_->programaTruncamento(true); });
}
int BemaFI32Simulada::ProgramaArredondamento() {
    return comando("ProgramaArredondamento", [&] { return ecf_->programaTruncamento(false); });
}
int BemaFI32Simulada::VerificaTruncamento(QByteArray& flag) {
    return leitura("VerificaTruncamento", [&] { escreva(flag, ecf_->dados().Truncamento ? "1" : "0"); });
}
int BemaFI32Simulada::RetornoAliquotas(QByteArray& aliquotas) {
    return leitura("RetornoAliquotas", [&] {
        QStringList t;
        for (const AliquotaECFSimulada& a : ecf_->dados().Aliquotas) t << centavos(a.taxa, 4);
        escreva(aliquotas, t.join(','));
    });
}
int BemaFI32Simulada::VerificaIndiceAliquotasIss(QByteArray& indices) {
    return leitura("VerificaIndiceAliquotasIss", [&] {
        QStringList t;
        const auto& aliquotas = ecf_->dados().Aliquotas;
        for (int i = 0; i < aliquotas.size(); ++i)
            if (aliquotas[i].iss) t << IntToStrZeros(2, i + 1);
        escreva(indices, t.join(','));
    });
}
int BemaFI32Simulada::ProgramaAliquota(const QString& aliquota, int iss) {
    return comando(QStringLiteral("ProgramaAliquota %1|%2").arg(aliquota).arg(iss), [&] {
        bool ok = false;
        const int centesimos = aliquota.trimmed().toInt(&ok);
        if (!ok) return ecf_->recuse(RecusaECF::TipoParametro);
        return ecf_->programaAliquota(Valor::deBruto(int64_t(centesimos) * 100), iss == 1);
    });
}
int BemaFI32Simulada::ProgramaFormaPagamentoMFD(const QString& forma, const QString& vinculado) {
    return comando(QStringLiteral("ProgramaFormaPagamentoMFD %1|%2").arg(forma, vinculado),
                   [&] { return ecf_->programaFormaPagamento(forma); });
}

// --- Day ----------------------------------------------------------------------------------------

int BemaFI32Simulada::ReducaoZ(const QString& data, const QString& hora) {
    return comando(QStringLiteral("ReducaoZ %1|%2").arg(data, hora), [&] { return ecf_->reducaoZ(); });
}
int BemaFI32Simulada::LeituraX() {
    return comando("LeituraX", [&] { return ecf_->leituraX(); });
}
int BemaFI32Simulada::LeituraXSerial() {
    return comando("LeituraXSerial", [&] {
        // The library keeps the reading in its own file.
        QStringList linhas;
        const StatusECF s = ecf_->leituraX(&linhas);
        if (s.executado()) salveArquivo(caminho(ecf_->pasta(), "RETORNO.TXT"), linhas);
        return s;
    });
}
int BemaFI32Simulada::AberturaDoDia(const QString& valor, const QString& forma) {
    return comando(QStringLiteral("AberturaDoDia %1|%2").arg(valor, forma),
                   [&] { return ecf_->aberturaDoDia(TextoToValor(valor), forma); });
}

// --- Readings -----------------------------------------------------------------------------------

int BemaFI32Simulada::DataHoraImpressora(QByteArray& data, QByteArray& hora) {
    return leitura("DataHoraImpressora", [&] {
        const QDateTime agora = ecf_->agora();
        escreva(data, agora.toString("ddMMyy"));
        escreva(hora, agora.toString("hhmmss"));
    });
}
int BemaFI32Simulada::DataHoraReducao(QByteArray& data, QByteArray& hora) {
    return leitura("DataHoraReducao", [&] {
        const EstadoECFSimulado& e = ecf_->dados();
        escreva(data, e.DataUltimaReducao.isValid() ? e.DataUltimaReducao.toString("ddMMyy") : "000000");
        escreva(hora, e.DataUltimaReducao.isValid() ? e.HoraUltimaReducao : "000000");
    });
}
int BemaFI32Simulada::DataMovimento(QByteArray& data) {
    return leitura("DataMovimento", [&] {
        const QDate d = ecf_->dados().DataMovimento;
        escreva(data, d.isValid() ? d.toString("ddMMyy") : "000000");
    });
}
int BemaFI32Simulada::NumeroSerieMFD(QByteArray& serie) {
    return leitura("NumeroSerieMFD", [&] { escreva(serie, ecf_->dados().NumeroSerie); });
}
int BemaFI32Simulada::NumeroSerie(QByteArray& serie) {
    return leitura("NumeroSerie", [&] { escreva(serie, ecf_->dados().NumeroSerie.right(15)); });
}
int BemaFI32Simulada::NumeroCaixa(QByteArray& caixa) {
    return leitura("NumeroCaixa", [&] { escreva(caixa, IntToStrZeros(4, ecf_->dados().NumeroCaixa)); });
}
int BemaFI32Simulada::NumeroReducoes(QByteArray& reducoes) {
    return leitura("NumeroReducoes", [&] { escreva(reducoes, IntToStrZeros(4, ecf_->dados().CRZ)); });
}
int BemaFI32Simulada::GrandeTotal(QByteArray& total) {
    return leitura("GrandeTotal", [&] { escreva(total, centavos(ecf_->dados().GrandeTotal, 18)); });
}
int BemaFI32Simulada::VerificaFormasPagamentoMFD(QByteArray& formas) {
    return leitura("VerificaFormasPagamentoMFD", [&] {
        // Twenty vagas of 45 characters: name (16), total of the day (20), the last coupon's
        // amount (8) and the linked-voucher flag; an empty slot is all zeros.
        QStringList vagas;
        const auto& f = ecf_->dados().FormasPagamento;
        for (int i = 0; i < 20; ++i)
            vagas << (i < f.size() ? f[i].nome.leftJustified(16, ' ', true) + centavos(f[i].totalDia, 20) +
                                         QString(8, '0') + '1'
                                   : QString(45, '0'));
        escreva(formas, vagas.join(','));
    });
}
int BemaFI32Simulada::VerificaRelatorioGerencialMFD(QByteArray& relatorios) {
    return leitura("VerificaRelatorioGerencialMFD", [&] {
        QStringList vagas;
        const auto& r = ecf_->dados().Relatorios;
        for (int i = 0; i < 30; ++i)
            vagas << (i < r.size() ? IntToStrZeros(4, r[i].contador) + r[i].nome.leftJustified(17, ' ', true)
                                   : QStringLiteral("0000") + QString(17, ' '));
        escreva(relatorios, vagas.join(','));
    });
}
int BemaFI32Simulada::VerificaRecebimentoNaoFiscal(QByteArray& totalizadores) {
    return leitura("VerificaRecebimentoNaoFiscal", [&] {
        QStringList vagas;
        const auto& t = ecf_->dados().NaoFiscais;
        for (int i = 0; i < 50; ++i)
            vagas << (i < t.size() ? IntToStrZeros(4, t[i].contador) + centavos(t[i].totalDia, 20) +
                                         t[i].nome.leftJustified(19, ' ', true)
                                   : QStringLiteral("0000") + QString(20, '0') + QString(19, ' '));
        escreva(totalizadores, vagas.join(','));
    });
}

// --- Reports, vouchers and non-fiscal documents -------------------------------------------------

int BemaFI32Simulada::RelatorioGerencial(const QString& texto) {
    return comando("RelatorioGerencial " + QString(texto).replace('\n', "<LF>"),
                   [&] { return ecf_->imprimaRelatorio(texto); });
}
int BemaFI32Simulada::AbreRelatorioGerencialMFD(const QString& indice) {
    return comando("AbreRelatorioGerencialMFD " + indice, [&] { return ecf_->abreRelatorio(indice.trimmed().toInt()); });
}
int BemaFI32Simulada::FechaRelatorioGerencial() {
    return comando("FechaRelatorioGerencial", [&] { return ecf_->fechaRelatorio(); });
}
int BemaFI32Simulada::NomeiaRelatorioGerencialMFD(const QString& indice, const QString& nome) {
    return comando(QStringLiteral("NomeiaRelatorioGerencialMFD %1|%2").arg(indice, nome),
                   [&] { return ecf_->nomeiaRelatorio(indice.trimmed().toInt(), nome); });
}
int BemaFI32Simulada::AbreComprovanteNaoFiscalVinculado(const QString& forma, const QString& valor,
                                                        const QString& coo) {
    return comando(QStringLiteral("AbreComprovanteNaoFiscalVinculado %1|%2|%3").arg(forma, valor, coo),
                   [&] { return ecf_->abreVinculado(forma, coo.trimmed().toInt()); });
}
int BemaFI32Simulada::UsaComprovanteNaoFiscalVinculado(const QString& texto) {
    return comando("UsaComprovanteNaoFiscalVinculado " + QString(texto).replace('\n', "<LF>").replace('\r', "<CR>"),
                   [&] { return ecf_->imprimaVinculado(texto); });
}
int BemaFI32Simulada::FechaComprovanteNaoFiscalVinculado() {
    return comando("FechaComprovanteNaoFiscalVinculado", [&] { return ecf_->fechaVinculado(); });
}
int BemaFI32Simulada::AcionaGuilhotinaMFD(int modo) {
    return comando(QStringLiteral("AcionaGuilhotinaMFD %1").arg(modo), [&] { return ecf_->corte(); });
}
int BemaFI32Simulada::ConfiguraCodigoBarrasMFD(int altura, int largura, int posicao, int fonte, int margem) {
    return comando(QStringLiteral("ConfiguraCodigoBarrasMFD %1|%2|%3|%4|%5").arg(altura).arg(largura).arg(posicao).arg(fonte).arg(margem),
                   [&] { return ecf_->sucesso(); });
}
int BemaFI32Simulada::CodigoBarrasCODE128MFD(const QString& codigo) {
    return comando("CodigoBarrasCODE128MFD " + codigo, [&] { return ecf_->codigoBarras(codigo); });
}
int BemaFI32Simulada::Suprimento(const QString& valor, const QString& forma) {
    return comando(QStringLiteral("Suprimento %1|%2").arg(valor, forma),
                   [&] { return ecf_->suprimento(TextoToValor(valor), forma); });
}
int BemaFI32Simulada::Sangria(const QString& valor) {
    return comando("Sangria " + valor, [&] { return ecf_->sangria(TextoToValor(valor)); });
}
int BemaFI32Simulada::NomeiaTotalizadorNaoSujeitoIcms(int indice, const QString& nome) {
    return comando(QStringLiteral("NomeiaTotalizadorNaoSujeitoIcms %1|%2").arg(indice).arg(nome),
                   [&] { return ecf_->nomeiaTotalizadorNaoFiscal(indice, nome); });
}
int BemaFI32Simulada::RecebimentoNaoFiscal(const QString& indice, const QString& valor, const QString& forma) {
    return comando(QStringLiteral("RecebimentoNaoFiscal %1|%2|%3").arg(indice, valor, forma),
                   [&] { return ecf_->recebimentoNaoFiscal(indice.trimmed().toInt(), TextoToValor(valor), forma); });
}
int BemaFI32Simulada::AcionaGaveta() {
    return comando("AcionaGaveta", [&] { return ecf_->acionaGaveta(); });
}

// --- Last reduction, identity and counters ------------------------------------------------------

int BemaFI32Simulada::DadosUltimaReducao(QByteArray& dados) {
    return leitura("DadosUltimaReducao", [&] {
        static const int larguras[] = {2, 18, 14, 14, 64, 266, 14, 14, 126, 36, 6, 6, 2, 6, 14, 14};
        const QStringList& z = ecf_->dados().UltimaReducao;
        QStringList campos;
        for (int i = 0; i < 16; ++i) campos << z.value(i).leftJustified(larguras[i], '0', true);
        escreva(dados, campos.join(','));
    });
}
int BemaFI32Simulada::DadosUltimaReducaoMFD(QByteArray& dados) {
    return leitura("DadosUltimaReducaoMFD", [&] {
        const EstadoECFSimulado& e = ecf_->dados();
        const QString coo = e.UltimaReducao.value(10, QStringLiteral("000000"));
        escreva(dados, QStringList{e.UltimaReducao.value(0, "00"), coo, IntToStrZeros(4, e.CRZ),
                                   IntToStrZeros(4, e.CRO)}
                           .join(','));
    });
}
int BemaFI32Simulada::MarcaModeloTipoImpressoraMFD(QByteArray& marca, QByteArray& modelo, QByteArray& tipo) {
    return leitura("MarcaModeloTipoImpressoraMFD", [&] {
        escreva(marca, ecf_->dados().Marca);
        escreva(modelo, ecf_->dados().Modelo);
        escreva(tipo, ecf_->dados().Tipo);
    });
}
int BemaFI32Simulada::CNPJMFD(QByteArray& cnpj) {
    return leitura("CNPJMFD", [&] { escreva(cnpj, FormateCPFCNPJ(ecf_->dados().CNPJ)); });
}
int BemaFI32Simulada::DataHoraGravacaoUsuarioSWBasicoMFAdicional(QByteArray& usuario, QByteArray& softwareBasico,
                                                                  QByteArray& memoriaAdicional) {
    return leitura("DataHoraGravacaoUsuarioSWBasicoMFAdicional", [&] {
        escreva(usuario, ecf_->dados().DataHoraUsuario);
        escreva(softwareBasico, ecf_->dados().DataHoraSoftwareBasico);
        escreva(memoriaAdicional, " ");
    });
}
int BemaFI32Simulada::NumeroSubstituicoesProprietario(QByteArray& numero) {
    return leitura("NumeroSubstituicoesProprietario",
                   [&] { escreva(numero, IntToStrZeros(4, ecf_->dados().Substituicoes)); });
}
int BemaFI32Simulada::VersaoFirmwareMFD(QByteArray& versao) {
    return leitura("VersaoFirmwareMFD", [&] { escreva(versao, ecf_->dados().Firmware); });
}
int BemaFI32Simulada::ContadorCupomFiscalMFD(QByteArray& ccf) {
    return leitura("ContadorCupomFiscalMFD", [&] { escreva(ccf, IntToStrZeros(6, ecf_->dados().CCF)); });
}
int BemaFI32Simulada::NumeroOperacoesNaoFiscais(QByteArray& gnf) {
    return leitura("NumeroOperacoesNaoFiscais", [&] { escreva(gnf, IntToStrZeros(6, ecf_->dados().GNF)); });
}
int BemaFI32Simulada::ContadorRelatoriosGerenciaisMFD(QByteArray& grg) {
    return leitura("ContadorRelatoriosGerenciaisMFD", [&] { escreva(grg, IntToStrZeros(6, ecf_->dados().GRG)); });
}
int BemaFI32Simulada::ContadorComprovantesCreditoMFD(QByteArray& cdc) {
    return leitura("ContadorComprovantesCreditoMFD", [&] { escreva(cdc, IntToStrZeros(4, ecf_->dados().CDC)); });
}

// --- The library in use -------------------------------------------------------------------------

namespace {

struct Instalada {
    BibliotecaBemaFI32* instalada = nullptr;
    bool ausente = false;
    std::unique_ptr<BemaFI32Simulada> simulada;
    QString pasta;
    QString pastaDados;  // the data folder pasta was made from: looked at on every command
};

Instalada& biblioteca() {
    static Instalada b;
    return b;
}

}  // namespace

BibliotecaBemaFI32* bemaFI32() {
    Instalada& b = biblioteca();
    if (b.ausente) return nullptr;
    if (b.instalada) return b.instalada;
    if (b.simulada && b.pastaDados == frmMain().PastaDados) return b.simulada.get();
    const QString pasta = PastaECFSimulado();
    if (!b.simulada || b.pasta != pasta) {
        b.simulada = std::make_unique<BemaFI32Simulada>(pasta);
        b.pasta = pasta;
    }
    b.pastaDados = frmMain().PastaDados;
    return b.simulada.get();
}

BemaFI32Simulada* bemaFI32Simulada() {
    Instalada& b = biblioteca();
    if (b.instalada || b.ausente) return nullptr;
    return static_cast<BemaFI32Simulada*>(bemaFI32());
}

void instaleBemaFI32(BibliotecaBemaFI32* nova) { biblioteca().instalada = nova; }
void definaBemaFI32Ausente(bool ausente) { biblioteca().ausente = ausente; }

void DescarteBemaFI32Simulada() {
    biblioteca().simulada.reset();
    biblioteca().pasta.clear();
    biblioteca().pastaDados.clear();
}
