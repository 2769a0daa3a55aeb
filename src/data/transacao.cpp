#include "data/transacao.h"

#include "data/conexao.h"
#include "data/consulta.h"
#include "data/firebird_api.h"

#include <vector>

using namespace Firebird;

Transacao::Transacao(Conexao* conexao) { definaConexao(conexao); }

Transacao::~Transacao() {
    for (Consulta* c : std::vector<Consulta*>(consultas_.begin(), consultas_.end())) c->abandoneTransacao();
    if (tra_) desfaca();
    if (tra_) abandone();
    if (conexao_) conexao_->esqueca(this);
}

void Transacao::definaConexao(Conexao* conexao) {
    if (conexao == conexao_) return;
    fecheConsultas();
    if (tra_) desfaca();
    if (tra_) abandone();
    if (conexao_) conexao_->esqueca(this);
    conexao_ = conexao;
    if (conexao_) conexao_->registre(this);
}

bool Transacao::comece(ErroBD& erro) {
    if (!conexao_ || !conexao_->anexo()) {
        erro = ErroBD::doPrograma(QStringLiteral("Transação sem conexão ativa com o banco de dados"));
        return false;
    }
    // Read committed, reading the last committed version of a row; lock wait only when asked.
    const unsigned char tpb[] = {isc_tpb_version3,
                                 static_cast<unsigned char>(SomenteLeitura ? isc_tpb_read : isc_tpb_write),
                                 isc_tpb_read_committed,
                                 isc_tpb_rec_version,
                                 static_cast<unsigned char>(EsperaBloqueio ? isc_tpb_wait : isc_tpb_nowait)};
    fb::Status st;
    {
        ChamadaServidor chamada(conexao_);
        tra_ = conexao_->anexo()->startTransaction(&st, sizeof tpb, tpb);
    }
    if (st.falhou()) {
        tra_ = nullptr;
        erro = st.erro();
        conexao_->notifiqueErro(erro, {});
        return false;
    }
    return true;
}

bool Transacao::inicie() {
    erro_.limpe();
    desfeita_ = perdida_ = false;
    motivo_.limpe();
    if (tra_) {
        explicita_ = true;
        return true;
    }
    if (!comece(erro_)) return false;
    explicita_ = true;
    return true;
}

ITransaction* Transacao::emUso(ErroBD& erro) {
    if (tra_) return tra_;
    if (SomenteLeitura && !explicita_ && conexao_) {
        Transacao& compartilhada = conexao_->transacaoLeitura();
        if (&compartilhada != this) return compartilhada.emUso(erro);
    }
    if (perdida_) {
        erro = motivo_;
        return nullptr;
    }
    if (!comece(erro)) return nullptr;
    desfeita_ = false;
    motivo_.limpe();
    return tra_;
}

void Transacao::fecheConsultas() {
    for (Consulta* c : std::vector<Consulta*>(consultas_.begin(), consultas_.end())) c->fecheCursor();
}

bool Transacao::confirme() {
    erro_.limpe();
    if (!tra_) {
        if (!desfeita_) return true;
        erro_ = motivo_;
        return false;
    }
    fecheConsultas();
    ChamadaServidor chamada(conexao_);
    fb::Status st;
    tra_->commit(&st);
    if (st.falhou()) {
        erro_ = st.erro();
        if (conexao_) conexao_->notifiqueErro(erro_, {});
        return false;
    }
    tra_ = nullptr;  // a successful commit releases the handle
    explicita_ = escreveu_ = false;
    return true;
}

bool Transacao::confirmeRetendo(ErroBD& erro) {
    if (!tra_ || explicita_) return true;
    ChamadaServidor chamada(conexao_);
    fb::Status st;
    tra_->commitRetaining(&st);
    if (!st.falhou()) {
        escreveu_ = false;
        return true;
    }
    erro = st.erro();
    if (conexao_) conexao_->notifiqueErro(erro, {});
    // The refused statement must not be committed by the next one's automatic commit.
    fb::Status st2;
    tra_->rollbackRetaining(&st2);
    if (st2.falhou()) {
        const ErroBD guardado = erro_;
        if (!desfaca()) abandone();
        erro_ = guardado;
    }
    escreveu_ = false;
    desfeita_ = false;  // nothing of another statement was lost with it
    return false;
}

bool Transacao::desfaca() {
    // A rollback that works keeps the error that led to it (a failed commit), for the caller's log.
    if (!tra_) {
        perdida_ = false;  // the owner knows its unit is gone
        return true;
    }
    fecheConsultas();
    ChamadaServidor chamada(conexao_);
    fb::Status st;
    tra_->rollback(&st);
    if (st.falhou()) {
        const ErroBD motivo = erro_.vazio() ? st.erro() : erro_;
        erro_ = st.erro();
        if (conexao_) conexao_->notifiqueErro(erro_, {});
        // Without its attachment the transaction is gone on the server already.
        if (erro_.conexaoPerdida) {
            termineSemConfirmar(motivo, false);
            abandone();
        }
        return false;
    }
    tra_ = nullptr;
    termineSemConfirmar(erro_.vazio() ? ErroBD::doPrograma(QStringLiteral("Transação desfeita"))
                                      : erro_,
                        false);
    explicita_ = escreveu_ = false;
    return true;
}

void Transacao::encerrePelaConexao() {
    if (!tra_) return;
    fecheConsultas();
    ChamadaServidor chamada(conexao_);
    fb::Status st;
    tra_->rollback(&st);
    if (st.falhou()) tra_->release();  // the attachment is gone already
    tra_ = nullptr;
    ErroBD motivo = ErroBD::doPrograma(QStringLiteral("Transação desfeita pela desconexão do banco de dados"));
    motivo.conexaoPerdida = true;
    termineSemConfirmar(motivo, true);
    explicita_ = escreveu_ = false;
}

void Transacao::termineSemConfirmar(const ErroBD& motivo, bool pelaConexao) {
    if (!explicita_ && !escreveu_) return;
    desfeita_ = true;
    perdida_ = perdida_ || pelaConexao;
    motivo_ = ErroBD::doPrograma(QStringLiteral("Transação desfeita antes da confirmação"));
    motivo_.conexaoPerdida = motivo.conexaoPerdida;
    motivo_.mensagens << motivo.mensagens;
}

void Transacao::abandone() {
    fecheConsultas();
    ChamadaServidor chamada(conexao_);
    if (tra_) tra_->release();
    tra_ = nullptr;
    explicita_ = escreveu_ = false;
}
